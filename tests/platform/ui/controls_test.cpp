/*
 * Drives on-screen driving buttons with numbered fingers and checks which named controls count as
 * held. Pointer calls queue up on the shared `input`, `frame()` lets the UI act on them, and the
 * result is read back by control name and, in places, from the `Button` itself. Expectations
 * therefore come after a `frame()`, not straight after a pointer call. A probe component covers
 * the other reader, code that asks during the frame's own update.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

// Steering on the bottom-left (left 20..170, right 190..340) and the pedal on the
// bottom-right (1110..1260), all 550..700 high.
const char* kControls = R"([
  {"name": "Left", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [20, -20], "size": [150, 150]},
    {"type": "Image"}, {"type": "Button", "control": "steer_left"}]},
  {"name": "Right", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [190, -20], "size": [150, 150]},
    {"type": "Image"}, {"type": "Button", "control": "steer_right"}]},
  {"name": "Gas", "components": [
    {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "position": [-20, -20], "size": [150, 150]},
    {"type": "Image"}, {"type": "Button", "control": "accelerate"}]}
])";

// Centres of the three buttons: for Left x = (20 + 170) / 2 = 95 and y = (550 + 700) / 2 = 625.
// `kOffGas` is at the same height but between Right's edge at 340 and the pedal's at 1110, so over
// no button.
constexpr Vec2 kOnLeft{95, 625};
constexpr Vec2 kOnRight{265, 625};
constexpr Vec2 kOnGas{1185, 625};
constexpr Vec2 kOffGas{900, 625};

// What the driving code sees during its per-frame hook.
class HeldProbe : public Component {
  public:
    // Must be set before the first frame with the probe in the scene, since `onUpdate`
    // dereferences it unchecked.
    Input* input = nullptr;
    std::vector<bool> accelerate;
    void onUpdate() override { accelerate.push_back(input->virtualHeld("accelerate")); }
};

class ControlsTest : public UiWorld {
  protected:
    void SetUp() override {
        load(kControls);
        frame();
    }
    bool held(const char* control) const { return input.virtualHeld(control); }
};

TEST_F(ControlsTest, TwoFingersHoldTwoControlsAndAFingerSlidingOffLetsGoOfItsOwn) {
    input.pointerDown(1, kOnLeft);
    input.pointerDown(2, kOnGas);
    frame();
    EXPECT_TRUE(held("steer_left"));
    EXPECT_TRUE(held("accelerate"));
    EXPECT_TRUE(component<Button>("Left").isHeld());
    EXPECT_TRUE(component<Button>("Gas").isHeld());
    EXPECT_FALSE(held("steer_right"));

    input.pointerMove(2, kOffGas);
    frame();
    EXPECT_FALSE(held("accelerate"));
    EXPECT_FALSE(component<Button>("Gas").isHeld());
    EXPECT_TRUE(held("steer_left")) << "the other finger still holds its control";

    // Finger 2 lifts where it slid to, not over the pedal it first pressed.
    input.pointerUp(1, kOnLeft);
    input.pointerUp(2, kOffGas);
    frame();
    EXPECT_FALSE(held("steer_left"));
}

TEST_F(ControlsTest, AThumbRollingFromOneControlToTheNextHoldsTheOneItIsOn) {
    input.pointerDown(1, kOnLeft);
    frame();
    input.pointerMove(1, kOnRight);
    frame();
    EXPECT_FALSE(held("steer_left"));
    EXPECT_TRUE(held("steer_right"));
    input.pointerUp(1, kOnRight);
    frame();
    EXPECT_FALSE(held("steer_right"));
}

TEST_F(ControlsTest, AHiddenOrUnloadedControlIsLetGo) {
    input.pointerDown(1, kOnGas);
    frame();
    ASSERT_TRUE(held("accelerate"));
    // No pointer event goes with the hiding: finger 1 is still down, so the release has to come
    // from the button going away.
    object("Gas").setActive(false);
    frame();
    EXPECT_FALSE(held("accelerate"));

    object("Gas").setActive(true);
    frame();
    EXPECT_TRUE(held("accelerate")) << "the finger never lifted and rests on it again";
    load(R"([{"name": "Empty"}])");
    frame();
    EXPECT_FALSE(held("accelerate"));
}

TEST_F(ControlsTest, TheFramesHooksSeeTheControlsOfThatFramesInput) {
    auto& probe = engine->scene().createObject("Probe").addComponent<HeldProbe>();
    probe.input = &input;
    frame();
    input.pointerDown(1, kOnGas);
    frame();
    input.pointerUp(1, kOnGas);
    frame();
    // One entry per frame: before the press, pressed, lifted. Input reaching the hook a frame late
    // would give false, false, true.
    EXPECT_EQ(probe.accelerate, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace engine::testing
