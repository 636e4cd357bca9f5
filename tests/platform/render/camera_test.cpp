#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/render/render_scene.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using CameraTest = test::CoreFixture;

TEST_F(CameraTest, TheTaggedOrElseTheFirstShownCameraRenders) {
    struct Case {
        const char* name;
        std::vector<bool> shown;  // cameras A, B, C in scene order; C is tagged "MainCamera"
        int expected;             // index of the camera that renders, -1 none
    };
    const Case cases[] = {
        // The tag wins over scene order.
        {"all shown", {true, true, true}, 2},
        // Without the tagged one the first in scene order renders.
        {"tagged hidden", {true, true, false}, 0},
        // Hiding the first switches to the next, as the game switches views.
        {"first hidden", {false, true, false}, 1},
        // No camera shown: nothing renders (the window shows black).
        {"none shown", {false, false, false}, -1},
    };
    std::vector<Camera*> cameras = {&test::addCamera(*engine, "A", {0, 0, 0}),
                                    &test::addCamera(*engine, "B", {0, 0, 0}),
                                    &test::addCamera(*engine, "C", {0, 0, 0}, {}, "MainCamera")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < cameras.size(); ++i)
            cameras[i]->gameObject().setActive(c.shown[i]);
        frames(1);
        EXPECT_EQ(Camera::shown(engine->scene()),
                  c.expected < 0 ? nullptr : cameras[static_cast<std::size_t>(c.expected)]);
    }
}

TEST_F(CameraTest, ViewAndProjectionKeepTheWorldLeftHanded) {
    struct Case {
        const char* name;
        Vec3 euler;     // of the camera at the origin
        Vec3 point;     // world
        Vec2 expected;  // normalised device x, y
    };
    const Case cases[] = {
        // Straight ahead along +z lands in the middle.
        {"ahead", {0, 0, 0}, {0, 0, 10}, {0, 0}},
        // +x is to the right on screen.
        {"right", {0, 0, 0}, {1, 0, 10}, {+1, 0}},
        // ... and +y is up.
        {"up", {0, 0, 0}, {0, 1, 10}, {0, +1}},
        // Yaw 90 turns the view from +z to +x.
        {"turned to +x", {0, 90, 0}, {10, 0, 0}, {0, 0}},
        // ... and -z is then on the right.
        {"turned, right is -z", {0, 90, 0}, {10, 0, -1}, {+1, 0}},
        // Pitch tilts the view down.
        {"pitched down", {30, 0, 0}, {0, -5.7735f, 10}, {0, 0}},
    };
    Camera& cam = test::addCamera(*engine, "Cam", {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam.transform().setEulerAngles(c.euler);
        Vec4 clip = cam.projection(16.0f / 9.0f) * cam.view() * Vec4(c.point, 1);
        ASSERT_GT(clip.w, 0);  // in front
        Vec3 ndc = Vec3(clip) / clip.w;
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
        for (int axis = 0; axis < 2; ++axis) {
            if (c.expected[axis] == 0) {
                EXPECT_NEAR(ndc[axis], 0, 1e-4);
            } else {
                EXPECT_GT(ndc[axis] * c.expected[axis], 0.01f);
            }
        }
    }
}

}  // namespace
}  // namespace engine
