#include <gtest/gtest.h>

#include <cmath>

#include "game/interactions/guide_sight.h"
#include "game/level/wrong_way.h"

namespace game::test {
namespace {

using engine::Vec3;

TEST(GuideSight, TheNextCheckpointIsInPlainViewOnlyNearAheadAndMidPicture) {
    // The car at the origin heading +z, the chase camera 6 m behind and 2.5 m up looking along
    // its heading and a little down.
    const Vec3 camera{0, 2.5f, -6};
    const Vec3 look = glm::normalize(Vec3(0, -0.15f, 1));
    struct Case {
        const char* name;
        Vec3 target;
        Vec3 carForward;
        Vec3 cameraForward;
        bool plain;
    };
    const Case cases[] = {
        {"straight ahead, 40 m", {0, 0, 40}, {0, 0, 1}, look, true},
        {"ahead, just within reach", {0, 0, 88}, {0, 0, 1}, look, true},
        {"ahead but too far to read", {0, 0, 95}, {0, 0, 1}, look, false},
        {"up a ramp ahead: headings compare on the level", {0, 12, 50}, {0, 0, 1}, look, true},
        {"ahead, but off to the side of the car's heading", {30, 0, 40}, {0, 0, 1}, look, false},
        {"behind the car", {0, 0, -30}, {0, 0, 1}, look, false},
        // The car spun round under a camera that still looks the old way.
        {"in the picture, but the car heads away", {0, 0, 40}, {0, 0, -1}, look, false},
        {"ahead of the car, off the picture's middle", {20, 0, 20}, {1, 0, 1}, look, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuideSight sight{camera, c.cameraForward, {0, 0, 0}, c.carForward, c.target};
        EXPECT_EQ(aheadInView(sight), c.plain);
    }
}

float degreesBetween(Vec3 a, Vec3 b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// From a chase camera straight behind, an arrow lying flat is seen edge on: a bar. Its face
// leans towards the camera, nose down, and still points at the target seen from above.
TEST(GuideSight, TheArrowPointsAtTheTargetWithItsFaceTurnedTowardsTheViewer) {
    const Vec3 arrow{0, 2, 0};
    struct Case {
        const char* name;
        Vec3 target;
        Vec3 viewer;
        float tilt;  // degrees the face should lean from straight up
    };
    const Case cases[] = {
        // A chase camera behind and a little above: the face leans as far as it may.
        {"target ahead, viewer low behind", {0, 0, 100}, {0, 3, -6}, 60},
        // Looking down on it from high up: only a little lean is needed.
        {"viewer high above", {0, 0, 100}, {0, 40, -6}, 8.97f},
        {"target to the right, viewer behind", {100, 0, 0}, {0, 3, -6}, 60},
        {"target far below: still pointing on the level", {0, -50, 30}, {0, 3, -6}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Quat q = guideRotation(arrow, c.target, c.viewer, 60);
        Vec3 forward = q * engine::kForward, up = q * engine::kWorldUp;
        Vec3 way = c.target - arrow;
        way.y = 0;
        forward.y = 0;
        EXPECT_LT(degreesBetween(forward, way), 0.1f) << "points at the target seen from above";
        EXPECT_NEAR(degreesBetween(up, engine::kWorldUp), c.tilt, 0.5f);
        EXPECT_GT(glm::dot(up, c.viewer - arrow), 0) << "the face looks at the viewer";
    }
}

TEST(GuideSight, OnTheHudATargetBehindPointsDownThePicture) {
    const engine::Quat view = engine::lookRotation({0, 0, 1});  // an in-car camera heading +z
    struct Case {
        const char* name;
        Vec3 way;
        float screenX;  // the arrow's direction in the picture: right +, up +
        float screenY;
    };
    const Case cases[] = {
        {"ahead: up the picture", {0, 0, 1}, 0, 1},
        {"behind: down", {0, 0, -1}, 0, -1},
        {"to the right", {1, 0, 0}, 1, 0},
        {"to the left", {-1, 0, 0}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 pointing = hudRotation(view, c.way, 55) * engine::kForward;
        Vec3 onScreen{pointing.x, pointing.y, 0};
        ASSERT_GT(glm::length(onScreen), 0.5f) << "never pointing straight at the eye";
        onScreen = glm::normalize(onScreen);
        EXPECT_NEAR(onScreen.x, c.screenX, 1e-3f);
        EXPECT_NEAR(onScreen.y, c.screenY, 1e-3f);
    }
}

TEST(WrongWayWatch, ShowsAfterASecondOnEndMoreThan120DegreesOff) {
    struct Step {
        float off;      // degrees off the track's direction this frame
        float seconds;  // how long the frame lasts
        bool shown;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"at the limit is not over it", {{120, 2, false}}},
        {"just over, not yet a second", {{121, 0.5f, false}, {121, 0.49f, false}}},
        {"just over for a second", {{121, 0.5f, false}, {121, 0.5f, true}, {170, 3, true}}},
        // A moment back on course starts the second again.
        {"interrupted",
         {{150, 0.8f, false}, {90, 0.02f, false}, {150, 0.8f, false}, {150, 0.2f, true}}},
        {"clears at once when back", {{180, 1.2f, true}, {100, 0.02f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrongWayWatch watch;
        int i = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++i));
            EXPECT_EQ(watch.update(s.off, s.seconds), s.shown);
        }
    }
}

}  // namespace
}  // namespace game::test
