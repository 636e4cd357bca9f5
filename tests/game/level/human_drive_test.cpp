#include "tests/support/driving/human_drive.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
