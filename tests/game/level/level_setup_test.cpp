/*
 * Writes saved choices into the prefs, loads the small driving scene and runs frames, then
 * compares what the level driver's set-up did with what those choices call for. Loading runs
 * nothing by itself, so the prefs must be written before the first frame, which does the set-up.
 * The first test walks a table of valid and out-of-range choices through one engine. The second
 * counts banner requests, with and without an ad service in the scene.
 */
#include <gtest/gtest.h>

#include "game/ads/ad_service.h"
#include "tests/game/level/level_scene_fixture.h"

namespace game::test {
namespace {

using engine::GameObject;

using LevelSetup = LevelSceneFixture;

// The ad service's lookup line, written when set-up asks for a banner and no service exists.
constexpr const char* kNoAdService = "Cannot Find Gameobject with script Attached";

TEST_F(LevelSetup, SavedChoicesPickSkyCarSpawnEndPointAndBudget) {
    struct Case {
        const char* name;
        // Mode counts from 0, the other two from 1. With two skies and three cars and levels the
        // valid ranges are 0 to 1 and 1 to 3, so a 0 is a real choice for Mode but out of range
        // for Vehicle and Level.
        int mode, vehicle, level;  // as saved
        const char* sky;
        int car, usedLevel;  // 1-based, what set-up uses
        // Compared whole and in order: the ad lookup's line comes before those about saved values.
        std::vector<std::string> log;
    };
    // clang-format off
    const Case cases[] = {
        // in range everywhere: nothing logged but the missing ad service
        {"night, car 2, level 3", 1, 2, 3, "night_sky", 2, 3, {kNoAdService}},
        {"day, car 1, level 1", 0, 1, 1, "day_sky", 1, 1, {kNoAdService}},
        // the mended fault: a choice outside the scene's arrays is one line and the nearest valid value
        {"mode above the skies: the last one", 2, 3, 2, "night_sky", 3, 2,
         {kNoAdService, R"(Saved "Mode" = 2 is outside 0 to 1; using 1)"}},
        {"mode negative: day", -1, 1, 1, "day_sky", 1, 1,
         {kNoAdService, R"(Saved "Mode" = -1 is outside 0 to 1; using 0)"}},
        {"vehicle 0: the first car", 1, 0, 2, "night_sky", 1, 2,
         {kNoAdService, R"(Saved "Vehicle" = 0 is outside 1 to 3; using 1)"}},
        {"vehicle negative: the first car", 0, -4, 1, "day_sky", 1, 1,
         {kNoAdService, R"(Saved "Vehicle" = -4 is outside 1 to 3; using 1)"}},
        {"vehicle above the cars: the last one", 0, 6, 1, "day_sky", 3, 1,
         {kNoAdService, R"(Saved "Vehicle" = 6 is outside 1 to 3; using 3)"}},
        {"level 0: level 1", 0, 2, 0, "day_sky", 2, 1,
         {kNoAdService, R"(Saved "Level" = 0 is outside 1 to 3; using 1)"}},
        {"level negative: level 1", 0, 2, -2, "day_sky", 2, 1,
         {kNoAdService, R"(Saved "Level" = -2 is outside 1 to 3; using 1)"}},
        {"level above the records: the last one", 0, 2, 10, "day_sky", 2, 3,
         {kNoAdService, R"(Saved "Level" = 10 is outside 1 to 3; using 3)"}},
        // a fresh install saved nothing: one line per missing choice, in set-up order
        {"fresh install", 0, 0, 0, "day_sky", 1, 1,
         {kNoAdService, R"(Saved "Vehicle" = 0 is outside 1 to 3; using 1)",
          R"(Saved "Level" = 0 is outside 1 to 3; using 1)"}},
    };
    // clang-format on
    const float budgets[] = {90, 45.5f, 600};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setInt("Mode", c.mode);
        prefs->setInt("Vehicle", c.vehicle);
        prefs->setInt("Level", c.level);
        // The engine and its log serve every case, so lines left by the last one must go before
        // this load.
        log.clearCaptured();
        // Undoes what the previous case's set-up left, so that NeverSleep at the end of the loop
        // can only come from this one.
        app->setSleepTimeout(engine::SleepTimeout::SystemSetting);
        loadLevel();
        engine->frame(kFrame);
        HudCameraScript& hud = driver();
        const std::string car = "Cars/Car" + std::to_string(c.car);
        const std::string spawn = "loaderspawnobj/Spawn" + std::to_string(c.usedLevel);

        EXPECT_EQ(log.captured(), c.log);
        EXPECT_EQ(render->skybox().name, c.sky);
        EXPECT_EQ(HudCameraScript::instance.get(), &hud);
        EXPECT_EQ(hud.Loader.get(), &object(car));
        EXPECT_EQ(hud.target.get(), &object(car).transform());
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(shown("Cars/Car" + std::to_string(i)), i == c.car)
                << "only the chosen car is shown";
        // Both are world poses, and the spawn objects' own placing counts. Spawn2 stands at x 200
        // turned by 180°, so its Pose at (1, 1, 5) ends up at (199, 1, -5), facing 210°. Copying
        // the local values would fail here, as the cars also hang under a parent at z -50.
        const engine::Transform& pose = object(spawn + "/Pose").transform();
        EXPECT_NEAR(glm::distance(object(car).transform().position(), pose.position()), 0, 1e-4f)
            << "placed on the spawn object's first child, not on the spawn object";
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1
        // when the two agree.
        EXPECT_NEAR(std::abs(glm::dot(object(car).transform().rotation(), pose.rotation())), 1,
                    1e-5f);
        EXPECT_EQ(object("Driver").transform().position(), object(car).transform().position())
            << "the driver object rides with the car from the first frame";

        EXPECT_EQ(hud.levelpref, c.usedLevel);
        EXPECT_EQ(hud.CurrentEndPoint.get(),
                  &object("Level" + std::to_string(c.usedLevel) + "/End"));
        // Each End is active in itself but sits under a hidden level object, so it is shown only
        // if set-up has switched its parent on.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(shown("Level" + std::to_string(i) + "/End"), i == c.usedLevel)
                << "only the chosen level's content is shown";
        ASSERT_EQ(hud.Spawnpoints.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(hud.Spawnpoints[i].get(), object("loaderspawnobj").child(i))
                << "in child order";
        // The frame that runs the set-up also takes its own time off the budget: level 1 reads 90
        // - 1/60, about 89.983 s.
        EXPECT_NEAR(hud.mytime, budgets[c.usedLevel - 1] - kFrame, 1e-4f)
            << "the budget, less the first frame";
        EXPECT_EQ(hud.cameraPosition, 1);
        EXPECT_EQ(hud.smoothFollowScript.get(), &chase());
        // The scene file leaves the controls active, so it is the set-up that must have hidden
        // them.
        EXPECT_FALSE(shown("HUD/controls")) << "hidden until the countdown ends";
        EXPECT_EQ(app->sleepTimeout(), engine::SleepTimeout::NeverSleep);
    }
}

// A stand-in for the ad service: counts the banner requests that reach it.
struct RecordingAds : engine::Component, AdService {
    // Static, so the test can read it without finding the component; it outlives each case and has
    // to be zeroed before the next.
    inline static int bannerRequests = 0;
    void RequestBannerTop() override { ++bannerRequests; }
    void RequestBannerTopRight() override {}
    void RequestInterstitial() override {}
    void ShowInterstitial() override {}
    void CreateAndLoadRewardedAd() override {}
    void ShowRewardedAd() override {}
    void ShowPrivacyDialog() override {}
};

TEST_F(LevelSetup, TopBannerIsAskedForOnceAndSkippedWithoutAnAdService) {
    // Valid choices keep range lines out of the log, which leaves the ad service's line as the
    // only one that can differ between the cases.
    prefs->setInt("Vehicle", 1);
    prefs->setInt("Level", 1);
    struct Case {
        const char* name;
        bool service;
        int requests;
        std::vector<std::string> log;
    };
    // The order matters: the service is persistent and stays for later loads, so the case without
    // one has to run first.
    const Case cases[] = {
        // the lookup's line, and the rest of the set-up goes on
        {"no ad service alive", false, 0, {kNoAdService}},
        // one request at set-up, none later
        {"an ad service kept across loads", true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAds::bannerRequests = 0;
        log.clearCaptured();
        loadLevel();
        // Added between the load and the first frame, so that the set-up already finds it when it
        // asks for the banner.
        if (c.service) {
            GameObject& ads = engine->scene().createObject("Ads");
            ads.addComponent<RecordingAds>();
            ads.setPersistent(true);
        }
        // Two seconds of game time, long enough for a request repeated in later frames to show up
        // in the count.
        frames(120);
        EXPECT_EQ(RecordingAds::bannerRequests, c.requests);
        EXPECT_EQ(log.captured(), c.log);
        EXPECT_EQ(render->skybox().name, "day_sky") << "set-up went on past the banner";
        // 90 less 2 s is 88; the tolerance is wider than in the test above because rounding adds
        // up over 120 subtractions.
        EXPECT_NEAR(driver().mytime, 90 - 120 * kFrame, 1e-3f);
    }
}

}  // namespace
}  // namespace game::test
