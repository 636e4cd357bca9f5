/*
 * Checks a countdown whose seconds live in the store under "RemaningTime": it steps once per
 * second of game time, so a time scale of 0 halts it, and a flag goes up when nothing is left. The
 * fixture registers the level components first, because begin() loads a scene that names Timer by
 * type, and a test that starts from a saved value stores it before begin().
 */
#include "game/level/timer.h"

#include <gtest/gtest.h>

#include "game/level/register_level_components.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

using engine::test::CoreFixture;

struct Timers : CoreFixture {
    Timer* timer = nullptr;
    Timers() { registerLevelComponents(registry); }
    void begin() {
        makeEngine();
        loadText(R"({"objects": [{"name": "T", "components": [{"type": "Timer"}]}]})");
        timer = engine->scene().find("T")->getComponent<Timer>();
    }
};

TEST_F(Timers, CountsTheSavedSecondsDownAndRunsOut) {
    prefs->setFloat("RemaningTime", 3.0f);
    begin();
    std::vector<float> saved;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        float now = prefs->getFloat("RemaningTime");
        // Keeps changes only; the first frame already takes 3 to 2, so 3 is never recorded.
        if (saved.empty() || saved.back() != now) saved.push_back(now);
    }
    EXPECT_EQ(saved, (std::vector<float>{2, 1, 0}))
        << "one step per second of game time, saved each time";
    EXPECT_TRUE(timer->triger);
    EXPECT_EQ(timer->remaningTime, 600);
}

TEST_F(Timers, FreshInstallRunsOutAtOnceAndStoresNothing) {
    begin();
    frames(120);
    EXPECT_TRUE(timer->triger);
    EXPECT_TRUE(prefs->entries().empty());
}

TEST_F(Timers, PausedGameTimeStopsTheSteps) {
    prefs->setFloat("RemaningTime", 5.0f);
    begin();
    frames(1);
    EXPECT_EQ(prefs->getFloat("RemaningTime"), 4.0f);
    engine->time().timeScale = 0;
    frames(300);
    EXPECT_EQ(prefs->getFloat("RemaningTime"), 4.0f);
    timer->showCounter();
    EXPECT_TRUE(log.contains("Current Timer = 1.0166667"));
}

}  // namespace
}  // namespace game
