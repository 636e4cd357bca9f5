#include "tests/support/driving/human_drive.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/driving/human_driver.h"

namespace game::test {
namespace {

// The human-like driver, ten seeded runs of frames jittered between 8 and 50 ms: the first
// three levels are ones a person at a keyboard finishes, with the everyday car, the pickup
// (heavy and slow to turn) and the fastest car, and none of their rails lets a car off.
struct Case {
    int level;
    int vehicle;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << "level " << c.level << ", vehicle " << c.vehicle;
}

class HumanDrive : public ::testing::TestWithParam<Case> {};

constexpr int kRuns = 10;
constexpr int kMustFinish = 9;

TEST_P(HumanDrive, FinishesNineOfTenSeededRuns) {
    const Case c = GetParam();
    int finished = 0;
    std::string failures;
    for (int seed = 1; seed <= kRuns; ++seed) {
        HumanDriveResult r =
            driveLikeAPerson(TEST_CONTENT_DIR, {c.level, c.vehicle, std::uint64_t(seed)});
        ASSERT_NE(r.end, DriveEnd::NoStart) << r.error;
        if (r.end == DriveEnd::Finished) {
            ++finished;
            continue;
        }
        // Whatever else a driver may get wrong, a rail that lets the car off the deck is the
        // track's fault.
        EXPECT_NE(r.end, DriveEnd::BrushedRail) << "seed " << seed << " at " << r.piece;
        failures += "\n  seed " + std::to_string(seed) + ": " + describe(r.end) + " at " + r.piece +
                    ", " + std::to_string(int(r.distance)) + " m along, " +
                    std::to_string(r.speed) + " m/s, " + std::to_string(r.angle) + " deg";
    }
    EXPECT_GE(finished, kMustFinish) << "runs that did not finish:" << failures;
}

// Off the centre of a long straight, the driver turns back towards it and speeds up, and
// neither before a reaction time has passed since it first saw the road.
TEST(HumanDriver, ActsOnWhatItSawAReactionLater) {
    DeckPath deck({{{0, 0, -10}, {0, 0, 300}, 10, "Straight"}}, {0, 0, 0});
    struct Row {
        const char* name;
        float offset;  // metres right of the centre line
        int steer;     // the first steering key pressed
    };
    const Row rows[] = {
        {"left of the centre", -2, 1},
        {"right of the centre", 2, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HumanDriver driver(deck, CarFeel{}, 7);
        double firstSteer = -1, firstPedal = -1;
        int steer = 0;
        for (int frame = 0; frame < 60; ++frame) {
            DriverSight sight;
            sight.time = frame / 60.0;
            sight.position = {row.offset, 0.5f, 20};
            sight.velocity = {0, 0, 15};
            sight.speed = 15;
            sight.go = true;
            DriverKeys keys = driver.drive(sight);
            if (keys.steer != 0 && firstSteer < 0) firstSteer = sight.time, steer = keys.steer;
            if (keys.pedal != 0 && firstPedal < 0) firstPedal = sight.time;
        }
        EXPECT_EQ(steer, row.steer);
        EXPECT_GE(firstSteer, 0.25 - 1e-6);
        EXPECT_LT(firstSteer, 0.35);
        EXPECT_GE(firstPedal, 0.25 - 1e-6) << "a wide straight: throttle";
        EXPECT_LT(firstPedal, 0.3);
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return "Level" + std::to_string(info.param.level) + "Vehicle" +
           std::to_string(info.param.vehicle);
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, HumanDrive,
                         ::testing::Values(Case{1, 1}, Case{1, 3}, Case{1, 6}, Case{2, 1},
                                           Case{2, 3}, Case{2, 6}, Case{3, 1}, Case{3, 3},
                                           Case{3, 6}),
                         caseName);

}  // namespace
}  // namespace game::test
