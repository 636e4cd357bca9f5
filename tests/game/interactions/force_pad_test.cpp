#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/interactions/interaction_world.h"

namespace game::test {
namespace {

using engine::Vec3;

constexpr float kRestDistance = 6;  // the chase camera's own distance

struct PadRun {
    int pushes = 0;            // the camera's pull-back in 1/60 s frames' worth (0.2 each)
    double closingStart = -1;  // seconds after the first pad at which the camera closes in
    float settled = 0;         // the distance it stops at
    float speedGain = 0;       // forward speed the pushes added
};

class ForcePads : public InteractionWorld {
  protected:
    // Follows the camera distance frame by frame from the first pad's entry until it settles.
    PadRun watch(double entry, double dt, float speedBefore) {
        PadRun run;
        float last = follow().distance;
        float peak = last;
        for (int i = 0; i < int(4 / dt); ++i) {
            frames(1, dt);
            float d = follow().distance;
            if (d < last - 1e-4f && run.closingStart < 0) run.closingStart = now() - entry;
            if (std::abs(now() - entry - 0.5) < dt / 2)
                run.speedGain = body().velocity().z - speedBefore;
            peak = std::max(peak, d);
            last = d;
        }
        run.settled = last;
        run.pushes = int(std::lround((peak - kRestDistance) / 0.2f));
        return run;
    }
};

TEST_F(ForcePads, PushTheSameAtAnyFrameRateAndTheCameraEasesBackFrom2Point1Seconds) {
    struct Case {
        const char* name;
        double dt;
    };
    const Case cases[] = {
        {"30 frames per second", 1.0 / 30},
        {"60 frames per second, the rate the pad was tuned at", 1.0 / 60},
        {"144 frames per second", 1.0 / 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSetup setup;
        setup.objects.push_back(trigger("Pad", "Force", {0, 1, 6}));
        log.clearCaptured();
        loadLevel(setup);
        body().setVelocity({0, 0, 10});
        ASSERT_TRUE(runUntil([&] { return logged("enter") == 1; }, 2, c.dt))
            << "the pad is driven into";
        const double entry = now();
        const float speed = 10;
        PadRun run = watch(entry, c.dt, speed);
        // The five 0.02 s physics steps of the pad's tenth of a second each push ForcePulse
        // (10) scaled by the step's share of a 1/60 s frame: the six frames' worth of 60 fps.
        EXPECT_NEAR(run.speedGain, 5 * 10 * (0.02f * 60) * 0.02f, 1e-3f);
        // The camera is pulled back by 0.2 per 1/60 s for as long as the push is on; the
        // frame that ends it decides the last part.
        const float pulledBack = float(run.pushes) * 0.2f;
        EXPECT_GE(pulledBack, 1.2f - 0.2f);
        EXPECT_LE(pulledBack, 1.2f + 0.2f + 12 * float(c.dt) + 1e-3f);
        EXPECT_GE(run.closingStart, 2.1 - 1e-6);
        EXPECT_LE(run.closingStart, 2.1 + 2 * c.dt + 1e-6) << "within two frames after 2.1 s";
        // The easing (0.05 per 1/60 s) stops at the first value of 5 or less, whatever the
        // distance was before.
        EXPECT_LE(run.settled, 5.0f);
        EXPECT_GT(run.settled, 5.0f - 0.05f * float(c.dt * 60) - 1e-4f);
        EXPECT_FALSE(force().cam);
        EXPECT_FALSE(force().forceenter);
    }
}

TEST_F(ForcePads, ASecondPadWithinATenthOfASecondIsCutShortByTheFirst) {
    struct Case {
        const char* name;
        double secondAfter;  // seconds after the first pad; negative: no second pad
        int pushes;          // at 60 frames per second
    };
    const Case cases[] = {
        {"one pad", -1, 6},
        {"second pad 0.05 s later: the first pad's routine still ends the push at 0.1 s", 0.05, 6},
        {"second pad 0.2 s later: a push of its own", 0.2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSetup setup;
        setup.objects.push_back(trigger("PadA", "Force", {-20, 1, 0}));
        setup.objects.push_back(trigger("PadB", "Force", {20, 1, 0}));
        loadLevel(setup);
        const double entry = now();
        engine->sendTriggerEnter(car(), find("PadA"));
        int pushes = 0;
        float last = follow().distance;
        bool second = false;
        // Entered between frames: the push frames are the six that follow.
        for (int i = 0; i < 120; ++i) {
            if (!second && c.secondAfter >= 0 && now() - entry >= c.secondAfter - 1e-6) {
                engine->sendTriggerEnter(car(), find("PadB"));
                second = true;
            }
            frames(1);
            float d = follow().distance;
            pushes += d > last + 1e-4f;
            last = d;
        }
        EXPECT_EQ(pushes, c.pushes);
        EXPECT_NEAR(last, kRestDistance + 0.2f * float(c.pushes), 1e-3f)
            << "nothing eases within 2 s";
        EXPECT_EQ(logged("enter"), c.secondAfter >= 0 ? 2 : 1);
        log.clearCaptured();
    }
}

}  // namespace
}  // namespace game::test
