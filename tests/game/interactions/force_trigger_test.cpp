/*
 * Checks what follows when the car enters a tagged trigger: a coin flies to the counter, a box
 * gives way to a broken copy, and a finish or a fail starts a timed run of cameras and outcomes. A
 * test fills a LevelSetup, loads it through InteractionWorld, and in most cases sets the car
 * gliding with driveUntil until the handler shows a sign of the trigger. It then steps frames and
 * reads labels, shown objects, recorded sounds and prefs. Times are game time, counted in frames
 * of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/ui/text.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/game/interactions/interaction_world.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vec3;

class VehicleTriggers : public InteractionWorld {
  protected:
    std::string label(const std::string& path) const {
        return find(path).getComponent<engine::Text>()->text;
    }
    bool shown(const std::string& path) const { return find(path).activeSelf(); }
    // Drives the car along +z until `done`, at 10 units per second.
    bool driveUntil(const std::function<bool()>& done, double seconds = 3) {
        // The velocity is set once and not renewed, so this relies on a car that glides, as it
        // does with gravity off. The car's box reaches 1.9 ahead of its centre, so a volume at z =
        // 6 is met after about 4 units, or 0.4 s of the 3 s allowed.
        body().setVelocity({0, 0, 10});
        return runUntil(done, seconds);
    }
};

Json coin(const std::string& name, Vec3 position) {
    Json c = trigger(name, "Coin", position, {0.6f, 0.6f, 0.2f});
    return c;
}

TEST_F(VehicleTriggers, ACoinCountsWhenItReachesTheCounterNotWhenItIsTaken) {
    LevelSetup setup;
    setup.objects.push_back(coin("Coin", {0, 1, 6}));
    loadLevel(setup);
    EXPECT_EQ(label("Canvas/Coins"), "0") << "the label shows the count from the start";
    ASSERT_TRUE(driveUntil([&] { return force().coinsInFlight() == 1; }));
    EXPECT_EQ(played("coin"), 1);
    body().setVelocity({0, 0, 0});

    // The coin flies straight at the counter; the count and the label change on its arrival.
    Vec3 target = find("Canvas/CoinTarget").transform().position();
    // A weak handle rather than a reference: it turns false once the coin is destroyed, which the
    // loop and the last checks depend on.
    engine::Ref<GameObject> taken = find("Coin").ref();
    float lastGap = glm::distance(taken->transform().position(), target);
    int framesInFlight = 0;
    // From (0, 1, 6) to the target at (0, 12, 0) is about 12.5 units; less the last 1, at 30 per
    // second, that is 0.38 s or some 23 frames. The cap of 300 makes a coin that does not arrive
    // fail the test instead of hanging it.
    while (taken && !taken->pendingDestroy() && framesInFlight < 300) {
        EXPECT_EQ(force().CoinsCollect, 0);
        EXPECT_EQ(label("Canvas/Coins"), "0");
        frames(1);
        ++framesInFlight;
        // The frame just run may have ended the flight, so the handle is tested again before the
        // transform is read. lastGap therefore keeps the gap from before the arrival frame.
        if (!taken || taken->pendingDestroy()) break;
        float gap = glm::distance(taken->transform().position(), target);
        EXPECT_LT(gap, lastGap);
        lastGap = gap;
    }
    EXPECT_EQ(force().CoinsCollect, 1);
    EXPECT_EQ(label("Canvas/Coins"), "1");
    // The arrival distance is 1 and one frame covers 30 / 60 = 0.5, so the last gap seen in flight
    // can be at most 1.5.
    EXPECT_LE(lastGap, 1 + 30 * kFrame) << "counted within one frame's flight of the counter";
    frames(1);
    EXPECT_FALSE(taken) << "destroyed on arrival";
    // About 11 units at 30 per second.
    EXPECT_NEAR(framesInFlight * kFrame, (glm::distance(Vec3(0, 1, 6), target) - 1) / 30, 0.1);
}

TEST_F(VehicleTriggers, EachCoinFliesOnItsOwnAndCountsOnce) {
    struct Entry {
        const char* coin;
        int frame;  // frames after the first entry
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        int counted;
        int sounds;
    };
    const Case cases[] = {
        {"one coin", {{"A", 0}}, 1, 1},
        // As first written, both flights moved the second coin and counted it twice, and the
        // first coin stayed where it was, still a tagged trigger.
        {"a second coin taken during the first one's flight: both fly and count",
         {{"A", 0}, {"B", 3}},
         2,
         2},
        // The coin stays a trigger on its way; driving through it again takes nothing more.
        {"a coin in flight entered again counts once", {{"A", 0}, {"A", 5}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clearCaptured();
        sound->clearRecord();
        LevelSetup setup;
        // Both coins lie 30 units to the side, out of the standing car's reach, so the only
        // entries are those sent by hand. A flight of about 32 units lasts about a second, which
        // keeps the entries at frames 3 and 5 well inside it.
        setup.objects.push_back(coin("A", {30, 1, 0}));
        setup.objects.push_back(coin("B", {-30, 1, 0}));
        loadLevel(setup);
        // Handles are taken before the first entry because a coin that has landed can no longer be
        // looked up by name.
        std::map<std::string, engine::Ref<GameObject>> coins = {{"A", find("A").ref()},
                                                                {"B", find("B").ref()}};
        for (int f = 0; f <= 10; ++f) {
            for (const Entry& e : c.entries)
                if (e.frame == f) engine->sendTriggerEnter(car(), *coins[e.coin]);
            frames(1);
        }
        frames(180);
        EXPECT_EQ(force().CoinsCollect, c.counted);
        EXPECT_EQ(label("Canvas/Coins"), std::to_string(c.counted));
        EXPECT_EQ(played("coin"), c.sounds);
        EXPECT_EQ(force().coinsInFlight(), 0u);
        for (const Entry& e : c.entries)
            EXPECT_FALSE(coins[e.coin]) << e.coin << " reached the counter and went";
    }
}

TEST_F(VehicleTriggers, ABoxIsHiddenAndItsBrokenCopyTakesItsPose) {
    LevelSetup setup;
    Json box = trigger("Box", "Box", {0, 1, 6}, {1, 1, 1});
    box["rotation"] = {0, 30, 10};
    setup.objects.push_back(box);
    loadLevel(setup);
    ASSERT_TRUE(driveUntil([&] { return !shown("Box"); }));
    EXPECT_EQ(played("box_smash"), 1);
    frames(2);
    GameObject& original = find("Box");
    EXPECT_FALSE(original.pendingDestroy()) << "hidden, not destroyed";
    GameObject* broken = nullptr;
    // The template sits under "Templates" and is not a root, so a root with this name can only be
    // the copy.
    for (const auto& root : engine->scene().roots())
        if (root->name() == "Broken") broken = root.get();
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->activeInHierarchy()) << "the template waits hidden; its copy is seen";
    // The Rigidbody is on the child "Piece", not on the root, so the root still holds the box's
    // pose two frames later.
    EXPECT_NEAR(glm::distance(broken->transform().position(), Vec3(0, 1, 6)), 0, 1e-4f);
    Vec3 e = broken->transform().eulerAngles();
    EXPECT_NEAR(e.y, 30, 0.01f);
    EXPECT_NEAR(e.z, 10, 0.01f);
    EXPECT_NE(broken->findChild("Piece"), nullptr);
    EXPECT_FALSE(find("Templates/Broken").activeSelf());
}

TEST_F(VehicleTriggers, FinishHidesControlsAtOnceShowsTheFinishCameraAt1sAndCompletesAt5s) {
    LevelSetup setup;
    setup.driveController = true;
    // The count starts at 7 through the field override, so the earnings can be checked without
    // driving through coins.
    setup.forceFields = {{"CoinsCollect", 7}};
    setup.objects.push_back(trigger("Finish", "Finish", {0, 1, 6}));
    loadLevel(setup);
    frames(250);  // past the countdown, which shows the controls
    ASSERT_TRUE(shown("Canvas/Controls"));
    auto& drive = *car().getComponent<engine::DriveController>();
    ASSERT_TRUE(driveUntil([&] { return !follow().target; }));
    const double entry = now();
    EXPECT_FALSE(shown("Canvas/Controls"));
    EXPECT_FALSE(drive.driverControl);
    EXPECT_EQ(drive.brakeInput, 1);
    Vec3 cameraAt = follow().transform().position();

    struct Step {
        const char* name;
        double at;  // seconds after the finish
        bool finishCamera;
        bool result;
    };
    const Step steps[] = {
        {"just before 1 s: still the driving camera", 0.98, false, false},
        {"just after 1 s: the finish camera", 1.02, true, false},
        {"just before 5 s: no outcome yet", 4.98, true, false},
        {"just after 5 s: the completed outcome", 5.02, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Steps must be in rising order, as time only runs on from one to the next. The look comes
        // on the first frame at or after `at`: 0.98 gives frame 59 and 1.02 gives frame 62, either
        // side of the change at frame 60.
        runUntil([&] { return now() - entry >= s.at; }, 6);
        EXPECT_EQ(shown("FinishCam"), s.finishCamera);
        EXPECT_EQ(shown("Rig"), !s.finishCamera);
        EXPECT_EQ(shown("Canvas/Result"), s.result);
        EXPECT_EQ(shown("ResultScript"), s.result);
        EXPECT_EQ(prefs->getString("GameOver"), s.result ? "LevelComplete" : "");
        EXPECT_EQ(follow().transform().position(), cameraAt)
            << "the chase camera stays where it was";
    }
    // The level driver reads the coins from the live handler: 7 × 2 + 150.
    EXPECT_EQ(prefs->getInt("Earning"), 164);
    // The last look falls on frame 302, two frames after the 5 s mark. Adding them back before
    // truncating keeps a clock that has just passed a whole second from giving one second too few.
    EXPECT_EQ(prefs->getInt("Time"), int(hud().mytime + 2 * kFrame)) << "whole seconds left";
    EXPECT_EQ(Force::instance.get(), &force());
}

TEST_F(VehicleTriggers, FailShowsThePictureAtOnceClimbsTheCameraAndCrashesAfter4s) {
    LevelSetup setup;
    setup.spawn = {5, 1, 0};
    setup.objects.push_back(trigger("Crusher", "Fail", {5, 1, 6}));
    loadLevel(setup);
    frames(250);  // past the countdown; the chase camera settles behind the car
    ASSERT_TRUE(driveUntil([&] { return !follow().target; }));
    const double entry = now();
    body().setVelocity({0, 0, 0});
    EXPECT_FALSE(shown("Canvas/Controls"));
    EXPECT_TRUE(shown("Canvas/Failed")) << "shown by the end of the fail's own frame";

    engine::Transform& camera = find("Camera").transform();
    const Vec3 start = camera.position();
    // These bounds keep the climb worth testing: there is room to drift towards x = 0, and rising
    // from below 10 to 20 at 5 per second takes over two seconds.
    ASSERT_GT(start.x, 3) << "behind the car, off the world's x = 0";
    ASSERT_LT(start.y, 10);
    float lastY = start.y, lastX = start.x;
    bool crashed = false;
    double crashAt = -1, climbedAt = -1;
    while (now() - entry < 6) {
        frames(1);
        Vec3 p = camera.position();
        // The height before the frame decides, not the one after it. A camera at 19.95 still makes
        // its full step to about 20.03, and is left alone from the next frame on.
        if (lastY <= 20) {
            // About 5 units per second upwards while at or below 20, drifting towards x = 0.
            EXPECT_NEAR(p.y - lastY, 5 * kFrame, 1e-3f);
            EXPECT_LT(p.x, lastX);
            if (p.y > 20 && climbedAt < 0) climbedAt = now() - entry;
        } else {
            // The z compared is the camera's own, so only x and y are held to their last values.
            EXPECT_EQ(p, Vec3(lastX, lastY, p.z)) << "above 20 the camera is left where it is";
        }
        // Taken from the position after the move, so the camera has to turn again as it climbs. A
        // dot product of 0.9999 allows less than one degree of error.
        Vec3 toEnd = glm::normalize(find("Level/End").transform().position() - p);
        EXPECT_GT(glm::dot(camera.forward(), toEnd), 0.9999f) << "facing the end point";
        if (!crashed && prefs->getString("GameOver") == "Crash") {
            crashed = true;
            crashAt = now() - entry;
        }
        lastY = p.y;
        lastX = p.x;
    }
    EXPECT_NEAR(climbedAt, (20 - start.y) / 5, 0.05);
    ASSERT_TRUE(crashed);
    EXPECT_NEAR(crashAt, 4, 2 * kFrame);
    EXPECT_TRUE(shown("Canvas/Result"));
    EXPECT_EQ(prefs->getInt("Earning"), 0);
    EXPECT_EQ(prefs->getInt("Time"), 0);
}

}  // namespace
}  // namespace game::test
