#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/rigidbody.h"
#include "tests/game/level/level_drive.h"
#include "tests/game/level/level_scene_fixture.h"

namespace game::test {
namespace {

// The first outcome of a drive is the one the result screen presents, whatever comes after
// it: a budget that runs out under the panel, a finish handed over after the time-up, a
// crash's repeated hand-over.
struct FinalOutcome : LevelSceneFixture {
    FinalOutcome() {
        prefs->setInt("Vehicle", 1);
        prefs->setInt("Level", 1);
    }
};

TEST_F(FinalOutcome, TheFirstOutcomeStandsInEveryOrder) {
    using Step = std::function<void(HudCameraScript&)>;
    const Step finish = [](HudCameraScript& d) { d.LevelComplete(); };
    const Step fail = [](HudCameraScript& d) { d.LevelFailed(); };
    struct Case {
        const char* name;
        float budget;
        float firstAt;  // seconds into the drive
        Step first;
        float secondAt;  // 0: none, the budget alone follows
        Step second;
        const char* outcome;
        int earning, time;
        const char* label;  // what the budget shows at the end
    };
    const Case cases[] = {
        // done with 12.x s left; the budget then runs out under the result panel
        {"finish then budget out", 15, 2.5f, finish, 0, nullptr, "LevelComplete", 150, 12, "12Sec"},
        // the time-up comes first, a finish rolled into afterwards pays nothing
        {"budget out then finish", 2, 0, nullptr, 4, finish, "TimeUp", 0, 0, "0Sec"},
        {"fail then budget out", 6, 1.5f, fail, 0, nullptr, "Crash", 0, 0, "4Sec"},
        // the fail sequence hands its crash over on every frame
        {"fail twice", 6, 1.2f, fail, 1.5f, fail, "Crash", 0, 0, "4Sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setString("GameOver", "");
        loadLevel();
        driver().levels[0].levelTime = c.budget;
        float t = 0;
        bool firstDone = false, secondDone = false;
        while (t < c.budget + 5) {
            engine->frame(kFrame);
            t += float(kFrame);
            if (c.first && !firstDone && t >= c.firstAt) {
                firstDone = true;
                c.first(driver());
            }
            if (c.second && !secondDone && t >= c.secondAt) {
                secondDone = true;
                c.second(driver());
            }
        }
        EXPECT_EQ(prefs->getString("GameOver"), c.outcome);
        EXPECT_EQ(prefs->getInt("Earning"), c.earning);
        EXPECT_EQ(prefs->getInt("Time"), c.time);
        EXPECT_EQ(timeLabel(), c.label) << "the budget stops with the outcome";
        EXPECT_TRUE(shown("HUD/GameOverPanel"));
    }
}

TEST_F(FinalOutcome, AFinishReachedInTimeIsNotOvertakenByTheClock) {
    // The finish is touched with 2 s left; its sequence hands the outcome over 5 s later.
    loadLevel();
    driver().levels[0].levelTime = 3;
    frames(60);
    driver().holdBudget();
    const int left = static_cast<int>(driver().mytime);
    frames(5 * 60);
    EXPECT_EQ(prefs->getString("GameOver"), "") << "no time-up while the finish sequence runs";
    driver().LevelComplete();
    EXPECT_EQ(prefs->getString("GameOver"), "LevelComplete");
    EXPECT_EQ(prefs->getInt("Time"), left) << "the seconds left when the finish was touched";
    EXPECT_EQ(prefs->getInt("Earning"), 150);
}

// Level 1 driven to the finish, then ten more seconds under the result panel: the car has been
// taken from the driver and brakes to a stop, and a coin, a checkpoint and a fall-out zone met
// afterwards change nothing shown or stored.
TEST(FinalOutcomeDrive, AfterTheFinishTheCarStopsAndNothingCounts) {
    int after = 0;
    float budgetAtOutcome = -1, lastSpeed = -1;
    int coinsAtOutcome = -1;
    std::string labelAtOutcome;
    bool driverHadControl = true;
    DriveOptions options{1, 1, 0, 0, nullptr};
    options.afterOutcome = 10;
    options.afterFrame = [&](engine::Engine& engine, const Autopilot&,
                             const engine::DriveController& drive) {
        auto* level = engine.scene().findFirst<HudCameraScript>();
        if (!level->driveOver()) return;
        if (++after == 1) {
            budgetAtOutcome = level->mytime;
            labelAtOutcome = level->timeRemaning->text;
            coinsAtOutcome = Force::instance->CoinsCollect;
            // What the rolling car could still meet.
            auto meet = [&](const char* tag) -> engine::GameObject& {
                engine::GameObject& o = engine.scene().createObject(tag);
                o.setTag(tag);
                o.transform().setPosition(drive.transform().position());
                return o;
            };
            engine::GameObject& coin = meet("Coin");
            engine::GameObject& fail = meet("Fail");
            engine::GameObject& finish = meet("Finish");
            Force::instance->onTriggerEnter(coin);
            Force::instance->onTriggerEnter(fail);
            Force::instance->onTriggerEnter(finish);
            engine::GameObject& checkpoint = meet("CheckPoint");
            engine::GameObject& fall = meet("GameOver");
            if (auto* handler = engine.scene().findFirst<LookAtCheckPoint>()) {
                handler->onTriggerEnter(checkpoint);
                handler->onTriggerEnter(fall);
            }
        }
        driverHadControl = driverHadControl && drive.driverControl;
        lastSpeed = std::abs(drive.forwardSpeed());
        EXPECT_EQ(level->mytime, budgetAtOutcome);
        EXPECT_EQ(level->timeRemaning->text, labelAtOutcome);
        EXPECT_EQ(Force::instance->CoinsCollect, coinsAtOutcome);
        EXPECT_EQ(Force::instance->coinstext->text, std::to_string(coinsAtOutcome));
        EXPECT_FALSE(level->levelfailedimage->activeSelf()) << "no fail sequence after the finish";
    };
    DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.outcome, "LevelComplete");
    EXPECT_EQ(r.earning, r.coins * 2 + 150);
    EXPECT_EQ(r.lastScene, "GamePlay") << "a fall after the outcome loads nothing";
    EXPECT_GE(after, 590);
    EXPECT_FALSE(driverHadControl);
    EXPECT_LT(lastSpeed, 0.3f) << "the car brakes to a stop";
    EXPECT_EQ(r.faults, 0);
}

}  // namespace
}  // namespace game::test
