#include "game/level/route_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

using engine::Vec3;

// Points every 4 m along +z with the given speeds.
std::vector<RoutePoint> straightLine(const std::vector<float>& speeds) {
    std::vector<RoutePoint> points;
    for (std::size_t i = 0; i < speeds.size(); ++i)
        points.push_back({{0, 0, 4.0f * float(i)}, speeds[i], false});
    return points;
}

TEST(RoutePlan, SpeedsFallInTimeForEverySlowerPointAhead) {
    std::vector<float> speeds(30, 25.0f);
    speeds[20] = 5;  // a hairpin at 80 m
    RoutePlan plan(straightLine(speeds), 4);
    struct Case {
        const char* name;
        float distance;
        float expected;
    };
    const Case cases[] = {
        // Far enough ahead of the slow point, the wanted speed stands.
        {"well before", 0, 25},
        // 40 m before: what braking at 4 m/s² still brings down to 5 m/s there.
        {"braking zone", 40, std::sqrt(5.0f * 5.0f + 2 * 4 * 40)},
        {"at the slow point", 80, 5},
        // Past it the line speeds up again at once (the car accelerates as it can).
        {"after", 84, 25},
        // Between points the plan blends the two.
        {"between points", 78, 0.5f * (std::sqrt(25.0f + 2 * 4 * 4) + 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(plan.speedAt(c.distance), c.expected, 1e-3f);
    }
}

TEST(RoutePlan, NoBrakingIsPlannedInTheAir) {
    std::vector<RoutePoint> points = straightLine({20, 20, 20, 20, 20, 20, 8, 8});
    for (int i = 3; i <= 6; ++i) points[std::size_t(i)].airborne = true;
    RoutePlan plan(points, 4);
    // The take-off point keeps its speed: the slow landing must be met by the run-up's own
    // speed, not by brakes that would act in the air.
    EXPECT_FLOAT_EQ(plan.speedAt(8), 8);
    EXPECT_TRUE(plan.airborneAt(14));
    EXPECT_FALSE(plan.airborneAt(6));
}

TEST(RoutePlan, LocatingFollowsTheCarAlongItsLineAndNotOntoADeckBelow) {
    // Out along +z at height 10, round, and back along z = 0 under itself at height 0.
    std::vector<RoutePoint> points;
    for (int i = 0; i <= 10; ++i) points.push_back({{0, 10, 4.0f * float(i)}, 20, false});
    for (int i = 0; i <= 10; ++i)
        points.push_back({{6, 10 - float(i), 40.0f - 4.0f * float(i)}, 20, false});
    RoutePlan plan(points, 4);

    // The car on the upper deck, right above the lower one.
    auto upper = plan.locate({0.5f, 10, 20}, 0, points.size());
    EXPECT_NEAR(upper.distance, 20, 0.1f);
    EXPECT_NEAR(upper.offset, 0.5f, 1e-3f);
    // The same spot on the way back, found from a hint near there.
    auto lower = plan.locate({6, 5, 20}, 14);
    EXPECT_GT(lower.distance, plan.length() * 0.5f);
    // Past the end the line goes on straight, so the steering still has a point to aim at.
    Vec3 beyond = plan.pointAt(plan.length() + 8);
    EXPECT_NEAR(beyond.z, -8, 0.5f);
}

}  // namespace
}  // namespace game
