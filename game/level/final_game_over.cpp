#include "game/level/final_game_over.h"

#include "game/ads/ad_calls.h"
#include "game/ads/deployment_settings.h"
#include "game/ads/game_service_calls.h"
#include "game/level/hud_camera_script.h"
#include "game/level/loading_bar.h"
#include "game/level/saved_progress.h"
#include "platform/app/app.h"
#include "platform/audio/audio_source.h"
#include "platform/store/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

namespace {

constexpr std::int32_t kAchievementReward = 1000;  // cash per achievement the facility accepts
constexpr std::int32_t kLastLevel = 10;
constexpr std::int32_t kRateEvery = 3;  // levels

}  // namespace

// In "GamePlay" the level is the one the level driver set up (the saved choice brought into
// the scene's range); in "Game Over" the saved choice.
std::int32_t FinalGameOver::levelPlayed() const {
    if (HudCameraScript::instance) return HudCameraScript::instance->levelpref;
    return prefs().getInt(saved::kLevel);
}

void FinalGameOver::describe(ComponentTable<FinalGameOver>& t) {
    t.field("crash", &FinalGameOver::crash);
    t.field("timeUp", &FinalGameOver::timeUp);
    t.field("levelComplete", &FinalGameOver::levelComplete);
    t.field("loading", &FinalGameOver::loading);
    t.field("earningTxt", &FinalGameOver::earningTxt);
    t.field("timeTxt", &FinalGameOver::timeTxt);
    t.field("dialog", &FinalGameOver::dialog);
    t.field("levelCompleteClip", &FinalGameOver::levelCompleteClip);
    t.field("CrashClip", &FinalGameOver::CrashClip);
    t.field("next", &FinalGameOver::next);
    t.field("totalEarning", &FinalGameOver::totalEarning);
    t.field("LoadingBar", &FinalGameOver::LoadingBar);
    t.field("LoadingCheck", &FinalGameOver::LoadingCheck);
    t.field("LoadingValue", &FinalGameOver::LoadingValue);
    t.field("newBest", &FinalGameOver::newBest);
    t.operation("Restart", &FinalGameOver::Restart);
    t.operation("mainMenu", &FinalGameOver::mainMenu);
    t.operation("Next", &FinalGameOver::Next);
    t.operation("rateuslater", &FinalGameOver::rateuslater);
    t.operation("rateusnow", &FinalGameOver::rateusnow);
}

std::int64_t FinalGameOver::leaderboardScore(std::int32_t total, std::int32_t level) {
    // Unsigned multiplication wraps by definition; the conversion back is modulo 2^32.
    const auto wrapped = static_cast<std::uint32_t>(total) * static_cast<std::uint32_t>(level);
    return static_cast<std::int64_t>(static_cast<std::int32_t>(wrapped));
}

void FinalGameOver::reportAchievement(bool levelsFinished) {
    // The completion may come after this screen is gone (a button pressed at once loads the
    // next scene), so it holds on to saved progress, which outlives every scene, not to this
    // component.
    engine::Prefs& store = prefs();
    callGameServices(
        *this, [&store, levelsFinished](engine::GameServices& services, const GameServiceIds& ids) {
            const std::string& id = levelsFinished ? ids.achievement_levels_finished
                                                   : ids.achievement_level_1_completed;
            services.reportProgress(id, 100.0, [&store](bool accepted) {
                if (accepted)
                    store.setInt(saved::kTotalEarning,
                                 store.getInt(saved::kTotalEarning) + kAchievementReward);
            });
        });
}

void FinalGameOver::onCreate() {
    const std::int32_t level = levelPlayed();
    if (level == 1) reportAchievement(false);
    if (level == kLastLevel) reportAchievement(true);
    if (level == kLastLevel) next->setActive(false);
}

void FinalGameOver::play(const AudioClip& clip) {
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(clip);
}

void FinalGameOver::onStart() {
    engine::Prefs& p = prefs();
    const std::int32_t earning = p.getInt(saved::kEarning);
    totalEarning = p.getInt(saved::kTotalEarning) + earning;
    p.setInt(saved::kTotalEarning, totalEarning);

    timeTxt->getComponent<engine::Text>()->setText(" " + std::to_string(p.getInt(saved::kTime)) +
                                                   " Sec");
    earningTxt->getComponent<engine::Text>()->setText(" $ " + std::to_string(earning));

    const std::optional<Outcome> outcome = parseOutcome(p.getString(saved::kGameOver));
    if (outcome == Outcome::TimeUp) {
        play(CrashClip);
        timeUp->setActive(true);
    }
    if (outcome == Outcome::Crash) {
        play(CrashClip);
        crash->setActive(true);
    }
    if (outcome != Outcome::LevelComplete) return;

    const std::int32_t level = levelPlayed();
    // A free drive is no level: completing it must not unlock the saved level's next one (the
    // player could open every level by driving the free map), nor post that level's score.
    const bool freeDrive = p.getInt(saved::kFreeDrive) == 1;
    if (!freeDrive) {
        callGameServices(*this, [&](engine::GameServices& services, const GameServiceIds& ids) {
            services.reportScore(leaderboardScore(totalEarning, level), ids.leaderboard_score,
                                 [](bool) {});
        });
    }
    play(levelCompleteClip);
    if (!freeDrive && p.getInt(saved::kUnlockedLevel) == level)
        p.setInt(saved::kUnlockedLevel, level + 1);
    // Level 0 is no level (a free drive before any was chosen), not a multiple of three.
    if (level >= 1 && level % kRateEvery == 0 && p.getInt(saved::kRateUs) == 0) {
        dialog->setActive(true);
        p.setInt(saved::kRateus, 1);
    }
    // Optional: a result panel without the label (the "Game Over" scene) says nothing.
    if (newBest && HudCameraScript::instance && HudCameraScript::instance->newBest())
        newBest->setActive(true);
    levelComplete->setActive(true);
}

void FinalGameOver::onUpdate() {
    if (LoadingCheck) pulseLoadingBar(*LoadingBar, *LoadingValue);
}

void FinalGameOver::showLoading() {
    loading->setActive(true);
    LoadingCheck = true;
}

void FinalGameOver::Restart() {
    callAdService(*this, [](AdService& ads) { ads.ShowInterstitial(); });
    showLoading();
    start(Wait());
}

void FinalGameOver::mainMenu() {
    callAdService(*this, [](AdService& ads) { ads.ShowInterstitial(); });
    showLoading();
    start(Wait1());
}

void FinalGameOver::Next() {
    callAdService(*this, [](AdService& ads) { ads.ShowInterstitial(); });
    const std::int32_t level = levelPlayed();
    if (level > kLastLevel - 1) return;
    showLoading();
    prefs().setInt(saved::kLevel, level + 1);
    start(Wait2());
}

void FinalGameOver::rateuslater() { dialog->setActive(false); }

void FinalGameOver::rateusnow() {
    // Through the app's link opening, which hands only http and https links to the system.
    const DeploymentSettings* settings = engine().service<DeploymentSettings>();
    auto* app = engine().service<engine::App>();
    if (settings && app) {
        app->openURL(settings->links.storePage);
    } else {
        log().write("No store page to open");
    }
    prefs().setInt(saved::kRateUs, 1);
    dialog->setActive(false);
}

Routine FinalGameOver::Wait() {
    return loadSceneWithBar(engine(), "GamePlay", LoadingBar, LoadingValue);
}
Routine FinalGameOver::Wait1() {
    return loadSceneWithBar(engine(), "Main Menu", LoadingBar, LoadingValue);
}
Routine FinalGameOver::Wait2() {
    return loadSceneWithBar(engine(), "GamePlay", LoadingBar, LoadingValue);
}

}  // namespace game
