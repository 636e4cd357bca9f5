/*
 * Tests how the saved control settings decide which driving controls are shown and on which side
 * they stand. The scene is loaded once per test; layout then stores the two settings and runs a
 * frame, after which the objects' active flags and rectangles are read. Several layouts follow
 * each other on the same scene, so the tests also cover changing a setting while the level runs.
 */
#include "game/settings/control_layout.h"

#include <gtest/gtest.h>

#include "game/level/saved_progress.h"
#include "platform/store/prefs.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/settings/settings_world.h"

namespace game::testing {
namespace {

// The driving controls as the level's screen has them: two groups of round buttons pinned to
// the bottom corners, and the split halves.
const char* kScene = R"([
  {"name": "Controls", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"type": "ControlLayout", "buttonsPad": "Controls/ButtonsPad", "splitPad": "Controls/SplitPad",
     "steering": ["Controls/ButtonsPad/Steering"],
     "mirrored": ["Controls/ButtonsPad/Steering", "Controls/ButtonsPad/Pedals",
                  "Controls/SplitPad/SteerHalf"]}],
   "children": [
    {"name": "ButtonsPad", "children": [
      {"name": "Steering", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
        "anchorMax": [0, 1], "pivot": [0, 1], "position": [40, -40], "size": [350, 160]}]},
      {"name": "Pedals", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
        "anchorMax": [1, 1], "pivot": [1, 1], "position": [-40, -40], "size": [350, 160]}]}]},
    {"name": "SplitPad", "active": false, "children": [
      {"name": "SteerHalf", "components": [{"type": "RectTransform", "anchorMin": [0, 0.25],
        "anchorMax": [0.5, 1], "size": [0, 0]}]}]}
  ]}
])";

class ControlLayoutTest : public SettingsWorld {
  protected:
    void SetUp() override { load(kScene); }
    // The frame is what lets the component pick up the stored values; checks made before it would
    // still see the previous layout.
    void layout(int controls, int leftHanded) {
        prefs->setInt(saved::kSettingsControls, controls);
        prefs->setInt(saved::kSettingsLeftHanded, leftHanded);
        frame();
    }
    engine::RectTransform& rect(const char* path) { return component<engine::RectTransform>(path); }
};

TEST_F(ControlLayoutTest, TheSavedLayoutShowsItsControlsAndChangesTakeEffectMidDrive) {
    struct Case {
        const char* name;
        int controls;
        bool buttons, split, steering;
    };
    const Case cases[] = {
        // The round buttons.
        {"buttons", 0, true, false, true},
        // Steering on one half, pedals on the other.
        {"split", 1, false, true, true},
        // Tilt on a device that reports no orientation steers by buttons.
        {"tilt without orientation", 2, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout(c.controls, 0);
        // activeSelf reads an object's own flag, whatever its parents are. In the split case
        // Steering therefore counts as on although the pad around it is off.
        EXPECT_EQ(object("Controls/ButtonsPad").activeSelf(), c.buttons);
        EXPECT_EQ(object("Controls/SplitPad").activeSelf(), c.split);
        EXPECT_EQ(object("Controls/ButtonsPad/Steering").activeSelf(), c.steering);
    }
    // From here on the device reports an orientation, even though the tilt is 0. This has to come
    // after the loop, whose last case needs a device without one.
    input.setTilt(0);
    layout(2, 0);
    EXPECT_TRUE(object("Controls/ButtonsPad").activeSelf()) << "the pedals stay";
    EXPECT_FALSE(object("Controls/ButtonsPad/Steering").activeSelf()) << "tilting steers";
}

TEST_F(ControlLayoutTest, LeftHandedSwapsTheGroupsSidesAndBackAgain) {
    layout(0, 1);
    // The reference is kept across the second layout below, so the later checks read the same
    // component after it has been swapped back.
    engine::RectTransform& steering = rect("Controls/ButtonsPad/Steering");
    // Mirroring turns an x of a into 1 - a for anchors and pivot and flips the sign of the x
    // position, while y stays: anchor (0, 1) becomes (1, 1) and position 40 becomes -40.
    EXPECT_EQ(steering.anchorMin, engine::Vec2(1, 1));
    EXPECT_EQ(steering.pivot, engine::Vec2(1, 1));
    EXPECT_EQ(steering.position, engine::Vec2(-40, -40)) << "bottom right, as far from the edge";
    EXPECT_EQ(rect("Controls/ButtonsPad/Pedals").anchorMax, engine::Vec2(0, 1));
    engine::RectTransform& half = rect("Controls/SplitPad/SteerHalf");
    // For a stretched rectangle the two anchors also trade places, so that the minimum stays the
    // smaller: x from 0 to 0.5 becomes 1 - 0.5 to 1 - 0, which is 0.5 to 1.
    EXPECT_EQ(half.anchorMin, engine::Vec2(0.5f, 0.25f)) << "a stretched half takes the other half";
    EXPECT_EQ(half.anchorMax, engine::Vec2(1, 1));
    // Going back has to restore the exact starting values, so switching hands repeatedly must not
    // let the rectangles drift.
    layout(0, 0);
    EXPECT_EQ(steering.anchorMin, engine::Vec2(0, 1));
    EXPECT_EQ(steering.position, engine::Vec2(40, -40));
    EXPECT_EQ(half.anchorMin, engine::Vec2(0, 0.25f));
}

}  // namespace
}  // namespace game::testing
