/*
 * Asks the ad service for an interstitial and a rewarded ad as the scene starts, keeps the screen
 * awake, and loads the main menu after a delay.
 */
#include "game/menus/splash_controller.h"

#include "game/ads/ad_calls.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"

namespace game {

void SplashController::describe(engine::ComponentTable<SplashController>& t) {
    t.operation("LoadSplash", &SplashController::LoadSplash);
}

void SplashController::onStart() {
    callAdService(*this, [](AdService& ads) { ads.RequestInterstitial(); });
    callAdService(*this, [](AdService& ads) { ads.CreateAndLoadRewardedAd(); });
    if (auto* app = engine().service<engine::App>())
        app->setSleepTimeout(engine::SleepTimeout::NeverSleep);
    // The text is the operation name given in describe; the two must stay the same.
    invoke("LoadSplash", kSeconds);
}

void SplashController::LoadSplash() { engine().scenes().loadAsync("Main Menu"); }

}  // namespace game
