/*
 * Tests the small menu widgets: the snapping scroll list, the orbit and turntable cameras and the
 * adapters that stretch sprites to the screen. The plain tests call a calculation directly with
 * tables of inputs and need no engine. The Widgets tests load a few objects from JSON, run frames
 * and read transforms or component fields back. Their expected angles follow from the number of
 * frames run, so adding or removing a frame changes the numbers.
 */
#include <gtest/gtest.h>

#include "game/menus/widgets/mouse_orbit_script.h"
#include "game/menus/widgets/multires.h"
#include "game/menus/widgets/multiresolution_object.h"
#include "game/menus/widgets/rotatecamera.h"
#include "game/menus/widgets/scroll_rect_snap.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST(ScrollRectSnapRings, EachOffsetTakesItsRingsTarget) {
    ScrollRectSnap snap;
    snap.width = 1;
    snap.Height = 1.2f;
    snap.speed = 5;
    const float dt = 0.02f;  // the physics step: inner rate 0.1, outer factor 0.3
    // Starting at 0.6, an inner step gives (0.64, 0.66) and a middle step (0.59, 0.61). The outer
    // result does not depend on this start: it is 0.7 of the full size less 0.3, so (0.4, 0.54).
    const Vec2 from{0.6f, 0.6f};
    struct Case {
        const char* name;
        float d;
        Vec2 expected;
    };
    const Case cases[] = {
        // inner ring, closed at its left bound
        {"centre", 0, from + (Vec2{1, 1.2f} - from) * 0.1f},
        {"inner left bound", -0.5f, from + (Vec2{1, 1.2f} - from) * 0.1f},
        {"one to the left of the marker is inner", 1, from + (Vec2{1, 1.2f} - from) * 0.1f},
        // one to the right is middle: the rings are lopsided
        {"one to the right is middle", -1, from + (Vec2{0.5f, 0.7f} - from) * 0.1f},
        {"middle, left side", 2, from + (Vec2{0.5f, 0.7f} - from) * 0.1f},
        // 1.5 itself is in neither inner ring: outer, set outright from the full size
        {"inner right bound is outer", 1.5f, Vec2{0.7f * 1 - 0.3f, 0.7f * 1.2f - 0.3f}},
        {"outer at -2.5", -2.5f, Vec2{0.4f, 0.54f}},
        {"outer at 2.5", 2.5f, Vec2{0.4f, 0.54f}},
        {"far out", 9, Vec2{0.4f, 0.54f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 got = snap.nextScale(c.d, from, dt);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    }
}

TEST(ScrollRectSnapRings, LongStepsJumpOrMirror) {
    ScrollRectSnap snap;
    snap.width = 1;
    snap.Height = 1;
    // 60 × 0.02 is 1.2, and the exact comparisons below need it held at 1: an unlimited step from
    // 0.2 towards 1 would overshoot to 1.16.
    snap.speed = 60;
    // speed × dt ≥ 1: the inner rings reach their targets in one step
    EXPECT_EQ(snap.nextScale(0, {0.2f, 0.2f}, 0.02f), Vec2(1, 1));
    EXPECT_EQ(snap.nextScale(2, {0.2f, 0.2f}, 0.02f), Vec2(0.5f, 0.5f));
    // a step of 1/15 s or longer: the outer factor reaches 1 and the buttons mirror
    EXPECT_EQ(snap.nextScale(5, {1, 1}, 0.1f), Vec2(-1, -1));
}

TEST(OrbitClamp, PitchComesBackOneTurnThenClamps) {
    struct Case {
        const char* name;
        float angle, expected;
    };
    const Case cases[] = {
        {"within the limits", 30, 30},
        {"below the lowest", -45, -20},
        {"above the highest", 95, 80},
        {"-370 is -10 before clamping", -370, -10},
        {"370 is 10", 370, 10},
        // only one turn comes back: -750 becomes -390 and clamps low
        {"two turns down", -750, -20},
    };
    // The turn is taken back before the limits apply. In the other order -370 would end at -20
    // instead of -10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(MouseOrbitScript::ClampAngle(c.angle, -20, 80), c.expected);
    }
}

TEST(ResolutionFactor, StretchesByTheAspectAgainstFiveToThree) {
    struct Case {
        const char* name;
        int w, h;
        float factor;
    };
    const Case cases[] = {
        {"reference 800×480", 800, 480, 1},
        {"1280×768 is 5:3 too", 1280, 768, 1},
        {"16:9", 1920, 1080, 1.0666667f},
        {"4:3", 1024, 768, 0.8f},
        {"a wide phone", 2400, 1080, 1.3333334f},
        // read while still in portrait: below 0.6
        {"portrait", 480, 800, 0.36f},
    };
    // The factor is width × 0.6 / height, where 0.6 is 480 / 800. For 1024×768 that is 614.4 / 768
    // = 0.8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(resolutionFactor(c.w, c.h), c.factor, 1e-6f);
    }
}

struct Widgets : MenuSceneFixture {
    // Takes a JSON array of objects, brackets included, and loads it as the whole scene.
    void scene(const std::string& objects) { loadText(engine::test::sceneOfObjects(objects)); }
};

TEST_F(Widgets, SpriteAdaptersStretchXOnlyAndSkipObjectsWithoutASprite) {
    app->setScreenSize(1920, 1080);
    // Portrait is requested first so that the check for landscape below can pass only if the
    // widgets asked for it.
    app->requestOrientation(engine::ScreenOrientation::Portrait);
    scene(R"([
      {"name": "Board", "position": [3, 2, 1], "scale": [2, 1, 1],
       "components": [{"type": "MeshRenderer"}, {"type": "Multires"}]},
      {"name": "Centre", "position": [0, 2, 1], "scale": [2, 1, 1],
       "components": [{"type": "MeshRenderer"}, {"type": "MultiresolutionObject"}]},
      {"name": "Bare", "position": [3, 2, 1], "components": [{"type": "Multires"}]}])");
    engine->frame(kFrame);
    // About 1.0667, so the board's width goes from 2 to 2.1333 and its x from 3 to 3.2.
    const float f = 1920.0f * 0.6f / 1080.0f;
    auto& board = engine->scene().find("Board")->transform();
    EXPECT_NEAR(board.localScale().x, 2 * f, 1e-5f);
    EXPECT_NEAR(board.localPosition().x, 3 * f, 1e-5f);
    EXPECT_EQ(board.localPosition().y, 2);
    EXPECT_EQ(board.localScale().y, 1);
    auto& centre = engine->scene().find("Centre")->transform();
    EXPECT_EQ(centre.localPosition().x, 0) << "at x = 0 only the width changes";
    EXPECT_NEAR(centre.localScale().x, 2 * f, 1e-5f);
    EXPECT_EQ(engine->scene().find("Bare")->transform().localPosition(), Vec3(3, 2, 1));
    EXPECT_EQ(app->requestedOrientation(), engine::ScreenOrientation::LandscapeLeft);
    // The object without a renderer keeps its position, yet its component still holds the
    // reference size.
    auto* bare = engine->scene().find("Bare")->getComponent<Multires>();
    EXPECT_EQ(bare->x, 800);
    EXPECT_EQ(bare->y, 480);
}

TEST_F(Widgets, TurntableCirclesItsPivotAndStandsStillWhilePaused) {
    scene(R"([{"name": "Car", "position": [0, 0, 10]},
      {"name": "Cam", "position": [0, 2, 0], "components": [{"type": "rotatecamera", "target": "Car"}]}])");
    auto& cam = engine->scene().find("Cam")->transform();
    engine->time().timeScale = 0;
    frames(30);
    EXPECT_NEAR(glm::distance(cam.position(), Vec3(0, 2, 0)), 0, 1e-5f) << "time scale 0: still";
    engine->time().timeScale = 1;
    frames(60);
    // 40 degrees per second about the car's position, facing it all the way
    Vec3 offset = cam.position() - Vec3(0, 0, 10);
    // The camera starts 10 units from the car on the ground plane and 2 above it, and a turn about
    // the vertical axis changes neither.
    EXPECT_NEAR(glm::length(Vec2(offset.x, offset.z)), 10, 1e-3f);
    EXPECT_NEAR(offset.y, 2, 1e-4f);
    // The start offset (0, 2, -10) measures as 0 degrees here, so the angle is the turn made in 60
    // frames. The check takes its absolute value and leaves the direction open.
    float turned = glm::degrees(std::atan2(offset.x, -offset.z));
    EXPECT_NEAR(std::abs(turned), 40, 0.5f);
    Vec3 toPivot = glm::normalize(Vec3(0, 0, 10) - cam.position());
    // Both directions are flattened to the ground plane, so only the heading is compared and not
    // the camera's tilt.
    EXPECT_NEAR(glm::dot(glm::normalize(Vec3(toPivot.x, 0, toPivot.z)),
                         glm::normalize(Vec3(cam.forward().x, 0, cam.forward().z))),
                1, 1e-4f);
}

TEST_F(Widgets, OrbitTurnsByItselfAndFollowsADragWithinItsLimits) {
    // The pad's anchors span its whole parent area, which gives the drag below an event trigger to
    // land on. The camera's rotation supplies the starting pitch of 10 and yaw of 30.
    scene(R"([{"name": "Car", "position": [0, 1, 0]},
      {"name": "Pad", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                     {"type": "EventTrigger"}]},
      {"name": "Cam", "rotation": [10, 30, 0],
       "components": [{"type": "MouseOrbitScript", "target": "Car", "distance": 6, "lerpSpeed": 100}]}])");
    // Time is stopped beforehand so that the check for 1 shows that the orbit changed it.
    engine->time().timeScale = 0;
    frames(1);
    auto& orbit = *engine->scene().find("Cam")->getComponent<MouseOrbitScript>();
    EXPECT_EQ(engine->time().timeScale, 1) << "the orbit sets the game running";
    EXPECT_NEAR(orbit.y, 10, 1e-3f);
    EXPECT_NEAR(orbit.x, 30.04f, 1e-3f) << "taken from the start rotation, then one idle step";
    // With the first frame this makes 100 idle steps: 30 + 100 × 0.04 = 34.
    frames(99);
    EXPECT_NEAR(orbit.x, 34, 1e-2f) << "0.04 degrees per frame";
    auto& cam = engine->scene().find("Cam")->transform();
    EXPECT_NEAR(glm::distance(cam.position(), Vec3(0, 1, 0)), 6, 1e-3f)
        << "lerpSpeed × dt ≥ 1: on its goal every frame";

    // a drag down by 500 pixels pushes the pitch up to its limit; release resumes the turn
    input.pointerDown(0, {640, 300});
    frames(1);
    for (int i = 0; i < 10; ++i) {
        input.beginFrame();
        // Ten steps of 20 and -50 take the pointer from (640, 300) to (840, -200), with one frame
        // run after each so that the orbit sees every move.
        input.pointerMove(0, {640 + 20.0f * (i + 1), 300 - 50.0f * (i + 1)});
        frames(1);
    }
    EXPECT_TRUE(orbit.isDrag);
    EXPECT_EQ(orbit.y, -20) << "dragged up on screen: the pitch stops at its lowest";
    float yawAfterDrag = orbit.x;
    // Idle turning alone would add less than half a degree over these frames, so a gain of more
    // than one degree has to come from the drag.
    EXPECT_GT(yawAfterDrag, 34 + 1);
    input.beginFrame();
    input.pointerUp(0, {840, -200});
    frames(1);
    EXPECT_FALSE(orbit.isDrag);
    frames(10);
    // The release frame already turns idly again, so 11 frames count: 11 × 0.04 = 0.44.
    EXPECT_NEAR(orbit.x, yawAfterDrag + 0.44f, 1e-3f);
    EXPECT_EQ(orbit.y, -20) << "the pitch stays where the drag left it";
    EXPECT_NE(logText().find("Drag"), std::string::npos);
}

TEST_F(Widgets, OrbitWithoutAnEventTriggerKeepsItsIdleTurn) {
    scene(R"([{"name": "Car"},
      {"name": "Cam", "components": [{"type": "MouseOrbitScript", "target": "Car"}]}])");
    // Without a starting rotation the yaw begins at 0, and ten idle steps of 0.04 make 0.4.
    frames(10);
    auto& orbit = *engine->scene().find("Cam")->getComponent<MouseOrbitScript>();
    EXPECT_NEAR(orbit.x, 0.4f, 1e-4f);
    EXPECT_FALSE(orbit.isDrag);
}

}  // namespace
}  // namespace game::test
