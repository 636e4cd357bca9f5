#pragma once

// The result screen alone, as the "Game Over" scene holds it: one object with its audio source
// and the component, the outcome panels, the labels, the rate-us dialog, the next button and
// the loading overlay. The game-services facility keeps its records in memory, and the ad
// service is a stand-in that counts interstitials.

#include <memory>
#include <string>

#include "game/ads/ad_service.h"
#include "game/ads/deployment_settings.h"
#include "game/ads/game_service_ids.h"
#include "game/level/final_game_over.h"
#include "platform/services/local_game_services.h"
#include "tests/game/level/level_scene_fixture.h"

namespace game::test {

inline const char* kResultScene = R"({"objects": [
  {"name": "Result", "components": [
    {"type": "AudioSource"},
    {"type": "FinalGameOver", "crash": "Panels/Crash", "timeUp": "Panels/TimeUp",
     "levelComplete": "Panels/Complete", "loading": "Loading", "earningTxt": "Panels/Earning",
     "timeTxt": "Panels/Time", "dialog": "Panels/RateUs", "levelCompleteClip": "complete",
     "CrashClip": "crash", "next": "Panels/Complete/Next", "LoadingBar": "Loading/Bar",
     "LoadingValue": "Loading/Value"}]},
  {"name": "Panels", "children": [
    {"name": "Crash", "active": false},
    {"name": "TimeUp", "active": false},
    {"name": "Complete", "active": false, "children": [{"name": "Next"}]},
    {"name": "RateUs", "active": false},
    {"name": "Earning", "components": [{"type": "Text", "text": "earning"}]},
    {"name": "Time", "components": [{"type": "Text", "text": "time"}]}]},
  {"name": "Loading", "active": false, "children": [
    {"name": "Bar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 100}]},
    {"name": "Value", "components": [{"type": "Text", "text": ""}]}]}
]})";

// Counts the interstitials the result screen asks for.
struct CountingAds : engine::Component, AdService {
    inline static int interstitials = 0;
    void RequestBannerTop() override {}
    void RequestBannerTopRight() override {}
    void RequestInterstitial() override {}
    void ShowInterstitial() override { ++interstitials; }
    void CreateAndLoadRewardedAd() override {}
    void ShowRewardedAd() override {}
    void ShowPrivacyDialog() override {}
};

struct ResultScreenFixture : LevelSceneFixture {
    std::unique_ptr<engine::LocalGameServices> services;
    GameServiceIds ids{"ach.level1", "ach.levels", "board.score"};
    DeploymentSettings deployment;

    ResultScreenFixture() {
        registry.add<CountingAds>("CountingAds");
        CountingAds::interstitials = 0;
        writeScene("Game Over", kResultScene);
        engine->scenes().setBuildList({"Main Menu", "GamePlay", "Game Over"});
        auto records = engine::ServicesRecords::inMemory();
        EXPECT_TRUE(records.ok());
        services = std::make_unique<engine::LocalGameServices>(
            *engine,
            engine::GameServicesCatalog{{{ids.achievement_level_1_completed, "First", "One"},
                                         {ids.achievement_levels_finished, "All", "Ten"}},
                                        {{ids.leaderboard_score, "Top"}}},
            std::move(*records), [] { return std::int64_t{1798113600}; });
        engine->provide<GameServiceIds>(&ids);
        deployment.links.storePage = "https://example.com/stunt-drive";
        engine->provide<DeploymentSettings>(&deployment);
    }
    ~ResultScreenFixture() override { engine->destroyScene(); }

    // What the last drive stored, as an outcome writer leaves it.
    void stored(int level, const std::string& outcome, int earning, int time = 0) {
        prefs->setInt("Level", level);
        prefs->setString("GameOver", outcome);
        prefs->setInt("Earning", earning);
        prefs->setInt("Time", time);
    }
    // Loads "Game Over" and runs its first frame: creation, start, and nothing delivered yet.
    void openResult() {
        auto loaded = engine->scenes().loadNow("Game Over");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        engine->frame(kFrame);
    }
    FinalGameOver& result() { return *object("Result").getComponent<FinalGameOver>(); }
    int played(const std::string& clip) const {
        int n = 0;
        for (const auto& r : sound->started()) n += r.clip == clip ? 1 : 0;
        return n;
    }
    std::vector<std::int64_t> scoresReported() const {
        std::vector<std::int64_t> out;
        for (const auto& r : services->reports())
            if (r.kind == engine::LocalGameServices::Report::Kind::Score) out.push_back(r.score);
        return out;
    }
    std::vector<std::string> achievementsReported() const {
        std::vector<std::string> out;
        for (const auto& r : services->reports())
            if (r.kind == engine::LocalGameServices::Report::Kind::Progress) out.push_back(r.id);
        return out;
    }
};

}  // namespace game::test
