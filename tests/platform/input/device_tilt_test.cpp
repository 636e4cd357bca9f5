#include "platform/input/device_tilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// A phone held sideways leans as a steering wheel turns: the lower side of the picture is the
// way it steers, on either side the phone was turned to, and upright too.
TEST(DeviceTilt, TheSideOfThePictureGravityPullsDownIsTheWayItSteers) {
    struct Case {
        const char* name;
        float beta, gamma, screen;
        float steer;
    };
    const float half =
        (15.0f - kTiltDeadZoneDegrees) / (kTiltFullLockDegrees - kTiltDeadZoneDegrees);
    const Case cases[] = {
        {"flat on a table", 0, 0, 90, 0},
        // Turned with its top to the left (picture at 90): the top edge raised lowers the
        // picture's right side.
        {"sideways, right side down", 15, 0, 90, half},
        {"sideways, left side down", -15, 0, 90, -half},
        // Turned the other way, the same lean of the device steers the other way.
        {"other side, top raised", 15, 0, 270, -half},
        {"other side, by the older angle", 15, 0, -90, -half},
        // Held upright, the lean about its long axis steers.
        {"upright, right side down", 0, 15, 0, half},
        // Past the full lock, and within the dead zone.
        {"far over", 70, 0, 90, 1},
        {"far over the other way", -70, 0, 90, -1},
        {"a trembling hand", 1.5f, 0, 90, 0},
        // Leaning towards the player (about the picture's own horizontal axis) is no steering.
        {"tipped back", 0, 35, 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(tiltSteering(c.beta, c.gamma, c.screen), c.steer, 0.02f);
    }
}

TEST(DeviceTilt, ReadingsThatAreNoAnglesSteerStraight) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(tiltSteering(nan, 0, 90), 0);
    EXPECT_EQ(tiltSteering(0, inf, 90), 0);
    EXPECT_EQ(tiltSteering(20, 0, nan), 0);
}

}  // namespace
}  // namespace engine
