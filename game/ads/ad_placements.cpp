// The ad service's placements: the banner slot at its six anchors, the medium rectangle, the
// interstitial and the rewarded video, each load with a fresh request.

#include "game/ads/ads_plugin_script.h"
#include "game/ads/deployment_settings.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/engine.h"
#include "platform/toast/toast.h"

namespace game {

using engine::AdPosition;

namespace {

constexpr const char* kNoVideoToast = "Sorry! no Video is available Right Now Try again Later";

}  // namespace

// Wraps a member handler for events the ad network raises on its own thread. Calling the returned
// function only queues work; the handler itself runs later, from the executor's update. The
// arguments arrive as references but are copied into the queued lambda, because the originals may
// be gone by then. network() is dereferenced unchecked, so a caller must have returned on a null
// network first, as the three request methods here do.
template <class... A>
std::function<void(const A&...)> AdsPluginScript::onMainThread(
    void (AdsPluginScript::*handler)(const A&...)) {
    engine::Ref<AdsPluginScript> self(this);
    // Looked up at subscription time, so the worker thread never has to query the engine for its
    // services.
    engine::MainThreadExecutor* executor = &network()->executor();
    return [self, executor, handler](const A&... args) {
        executor->executeInUpdate([self, handler, args...] {
            // The service may have gone since the network raised the event.
            if (AdsPluginScript* s = self.get()) (s->*handler)(args...);
        });
    };
}

// Fills the single banner slot that the six RequestBanner methods share. The order matters:
// destroy the old view, create the new one, subscribe, then load. Without a network it returns
// before touching the slot.
void AdsPluginScript::requestBanner(AdPosition position) {
    engine::MobileAds* n = network();
    if (!n) return;
    // One pointer serves all six anchors: RequestBannerTop followed by RequestBannerBottom
    // destroys the top view and leaves just the bottom one held.
    if (bannerView) bannerView->destroy();
    bannerView =
        n->createBannerView(deployment().ads.bannerAdUnitId, engine::AdSize::banner(), position);
    // Subscribing comes before loadAd, so an event raised as soon as loading begins already finds
    // its handler.
    bannerView->OnAdLoaded += onMainThread(&AdsPluginScript::HandleAdLoaded);
    bannerView->OnAdFailedToLoad += onMainThread(&AdsPluginScript::HandleAdFailedToLoad);
    bannerView->OnAdOpening += onMainThread(&AdsPluginScript::HandleAdOpened);
    bannerView->OnAdClosed += onMainThread(&AdsPluginScript::HandleAdClosed);
    bannerView->OnAdLeavingApplication += onMainThread(&AdsPluginScript::HandleAdLeftApplication);
    log().write("**************Baner Loaded*************");
    bannerView->loadAd(CreateAdRequest());
}

void AdsPluginScript::RequestBannerTop() { requestBanner(AdPosition::Top); }
void AdsPluginScript::RequestBannerTopLeft() { requestBanner(AdPosition::TopLeft); }
void AdsPluginScript::RequestBannerTopRight() { requestBanner(AdPosition::TopRight); }
void AdsPluginScript::RequestBannerBottomLeft() { requestBanner(AdPosition::BottomLeft); }
void AdsPluginScript::RequestBannerBottomRight() { requestBanner(AdPosition::BottomRight); }
void AdsPluginScript::RequestBannerBottom() { requestBanner(AdPosition::Bottom); }

void AdsPluginScript::RequestRectangle(int pos) {
    engine::MobileAds* n = network();
    if (!n) return;
    // Checked before the cast and before the held rectangle is destroyed: a call with 7 logs the
    // message and leaves the current rectangle as it was.
    if (pos < static_cast<int>(AdPosition::Top) || pos > static_cast<int>(AdPosition::Center)) {
        log().write("RequestRectangle: " + std::to_string(pos) +
                    " is not an anchor position (0 to 6)");
        return;
    }
    if (rectangleAdBannerView) rectangleAdBannerView->destroy();
    rectangleAdBannerView =
        n->createBannerView(deployment().ads.bannerAdUnitId, engine::AdSize::mediumRectangle(),
                            static_cast<AdPosition>(pos));
    // These handlers are static and capture the log alone, so they can run on the thread that
    // raises them without reaching into the component.
    engine::Log* l = &log();
    rectangleAdBannerView->OnAdLoaded += [l] { HandleRectangleAdLoaded(*l); };
    rectangleAdBannerView->OnAdFailedToLoad +=
        [l](const engine::AdError& e) { HandleRectangleAdFailedToLoad(*l, e); };
    rectangleAdBannerView->OnAdOpening += [l] { HandleRectangleAdOpened(*l); };
    rectangleAdBannerView->OnAdClosed += [l] { HandleRectangleAdClosed(*l); };
    rectangleAdBannerView->OnAdLeavingApplication += [l] { HandleRectangleAdLeftApplication(*l); };
    rectangleAdBannerView->loadAd(CreateAdRequest());
}

// Does nothing until a banner has been requested; showing never starts a request.
void AdsPluginScript::ShowBanner() {
    if (bannerView) bannerView->show();
}

void AdsPluginScript::HideBanner() {
    if (bannerView) bannerView->hide();
}

void AdsPluginScript::ShowRectangleAd() {
    if (rectangleAdBannerView) rectangleAdBannerView->show();
}

// Destroys rather than hides: the rectangle has to be requested again to come back.
void AdsPluginScript::HideRectangleAd() {
    if (rectangleAdBannerView) rectangleAdBannerView->destroy();
}

// Follows the same order as requestBanner. Four events go through the main thread; leaving the
// application is handled directly, since that handler takes the log and nothing else.
void AdsPluginScript::RequestInterstitial() {
    engine::MobileAds* n = network();
    if (!n) return;
    if (interstitial) interstitial->destroy();
    interstitial = n->createInterstitial(deployment().ads.interstitialAdUnitId);
    interstitial->OnAdLoaded += onMainThread(&AdsPluginScript::HandleInterstitialLoaded);
    interstitial->OnAdFailedToLoad +=
        onMainThread(&AdsPluginScript::HandleInterstitialFailedToLoad);
    interstitial->OnAdOpening += onMainThread(&AdsPluginScript::HandleInterstitialOpened);
    interstitial->OnAdClosed += onMainThread(&AdsPluginScript::HandleInterstitialClosed);
    interstitial->OnAdLeavingApplication += [l = &log()] { HandleInterstitialLeftApplication(*l); };
    interstitial->loadAd(CreateAdRequest());
}

// Having an object is not enough: between RequestInterstitial and the end of loading the pointer
// is set but this still returns false.
bool AdsPluginScript::isinterstitailaAvailable() {
    return interstitial && interstitial->isLoaded();
}

void AdsPluginScript::DestroyInterstitial() {
    if (interstitial) interstitial->destroy();
}

// Does not request an ad when none is ready, unlike ShowRewardedAd. A caller that wants one shown
// has to call RequestInterstitial early enough for loading to finish.
void AdsPluginScript::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    } else {
        log().write("Interstitial is not ready yet");
    }
}

// Reached from InitializeMobileAds at start-up and from ShowRewardedAd when nothing is loaded, as
// well as by outside callers through AdService.
void AdsPluginScript::CreateAndLoadRewardedAd() {
    engine::MobileAds* n = network();
    if (!n) return;
    // The one held before is dropped, not destroyed: its handlers stay subscribed.
    rewardedAd = n->createRewardedAd(deployment().ads.rewardedAdUnitId);
    rewardedAd->OnAdLoaded += onMainThread(&AdsPluginScript::HandleRewardedAdLoaded);
    rewardedAd->OnAdFailedToLoad += onMainThread(&AdsPluginScript::HandleRewardedAdFailedToLoad);
    rewardedAd->OnAdOpening += [l = &log()] { HandleRewardedAdOpening(*l); };
    rewardedAd->OnAdFailedToShow += onMainThread(&AdsPluginScript::HandleRewardedAdFailedToShow);
    rewardedAd->OnUserEarnedReward += onMainThread(&AdsPluginScript::HandleUserEarnedReward);
    rewardedAd->OnAdClosed += onMainThread(&AdsPluginScript::HandleRewardedAdClosed);
    rewardedAd->loadAd(CreateAdRequest());
}

// Either shows the loaded ad or starts loading another. The second path returns without waiting
// for the new ad, so the player gets the toast for this attempt.
void AdsPluginScript::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
        return;
    }
    // The toast is optional: on a platform without that service the message is skipped and the
    // reload still happens.
    if (auto* toast = engine().service<engine::Toast>()) toast->showLong(kNoVideoToast);
    CreateAndLoadRewardedAd();
    log().write("Rewarded ad is not ready yet");
}

}  // namespace game
