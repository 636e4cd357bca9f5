#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/level/level_drive.h"

namespace game::test {
namespace {

// Collected coins fly to the counter's point in front of the view that is shown. In the
// in-vehicle view the outside camera is hidden and left behind; coins that flew to its point
// arrived seconds late, and the last ones before the finish were never paid.
TEST(CoinTarget, CoinsArriveAsFastInTheInVehicleViewAsOutside) {
    struct Run {
        int earning = 0, coins = 0;
        std::size_t mostInFlight = 0;
    };
    auto drive = [](int presses) {
        Run run;
        bool switched = false;
        DriveOptions options{1, 1, 0, 0, nullptr};
        options.afterFrame = [&](engine::Engine& engine, const Autopilot&,
                                 const engine::DriveController&) {
            auto* level = engine.scene().findFirst<HudCameraScript>();
            if (!switched) {
                switched = true;
                for (int i = 0; i < presses; ++i) level->switchCameraFunction();
            }
            if (Force::instance)
                run.mostInFlight = std::max(run.mostInFlight, Force::instance->coinsInFlight());
        };
        DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
        EXPECT_TRUE(r.error.empty()) << r.error;
        run.earning = r.earning;
        run.coins = r.coins;
        return run;
    };
    const Run outside = drive(0);
    const Run inside = drive(3);  // close, high, then the in-vehicle view
    ASSERT_GT(outside.coins, 0);
    EXPECT_EQ(inside.coins, outside.coins);
    EXPECT_EQ(inside.earning, outside.earning);
    EXPECT_LE(inside.mostInFlight, outside.mostInFlight + 1) << "no coins pile up on the way";
}

}  // namespace
}  // namespace game::test
