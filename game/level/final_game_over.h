#pragma once

#include <cstdint>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace engine {
class AudioSource;
class Slider;
class Text;
}  // namespace engine

namespace game {

// The result screen: presents the last drive's stored outcome and settles it once — the
// earning added to the cash, the labels, the outcome's panel and sound, the achievements and
// the leaderboard score, the next level unlocked, the rate-us dialog on every third level —
// and offers restart, main menu and next level, each after an interstitial. It runs on the
// result panel of "GamePlay" (shown by the level driver) and in the "Game Over" scene.
class FinalGameOver : public engine::Component {
  public:
    engine::Ref<engine::GameObject> crash;
    engine::Ref<engine::GameObject> timeUp;
    engine::Ref<engine::GameObject> levelComplete;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> earningTxt;  // carries the earning's label
    engine::Ref<engine::GameObject> timeTxt;     // carries the time's label
    engine::Ref<engine::GameObject> dialog;      // rate us
    engine::AudioClip levelCompleteClip;
    engine::AudioClip CrashClip;
    engine::Ref<engine::GameObject> next;
    std::int32_t totalEarning = 0;  // the cash after this result, computed at start
    engine::Ref<engine::Slider> LoadingBar;
    bool LoadingCheck = false;
    engine::Ref<engine::Text> LoadingValue;
    // Ours, not the design's: shown on a completion that left more time than any before it.
    engine::Ref<engine::GameObject> newBest;

    static void describe(engine::ComponentTable<FinalGameOver>& t);

    void Restart();
    void mainMenu();
    void Next();
    void rateuslater();
    void rateusnow();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // The leaderboard score of a completion: the product formed in 32-bit signed arithmetic,
    // wrapping as it overflows, then widened with its sign.
    static std::int64_t leaderboardScore(std::int32_t total, std::int32_t level);

  private:
    std::int32_t levelPlayed() const;
    void reportAchievement(bool levelsFinished);
    void play(const engine::AudioClip& clip);
    void showLoading();
    engine::Routine Wait();
    engine::Routine Wait1();
    engine::Routine Wait2();
};

}  // namespace game
