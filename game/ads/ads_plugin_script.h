#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/ad_service.h"
#include "platform/ads/ad_objects.h"
#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/ui/binding.h"

namespace engine {
class MobileAds;
}

namespace game {

struct DeploymentSettings;

// The ad service: lives for the whole run on a scene object that survives loads. At start it
// runs the terms step (the dialog on first start), starts the ad network and loads the next
// scene; it builds every request and holds the banner, rectangle, interstitial and rewarded
// ad. Reached from every scene through Instance(), never through a stored pointer.
//
// Handlers of the network's events: the ones that change game state are handed to the
// network's main-thread executor (the network raises its events on its own worker); the
// rectangle's handlers and two others run where they are raised and only log.
class AdsPluginScript : public engine::Component, public AdService {
  public:
    static constexpr const char* ADS_PERSONALIZATION_CONSENT = "Ads";

    std::string privacyPolicyLink;
    std::string termAndServicesLink;
    std::vector<engine::Binding> onRewardedAdComplete;  // listeners set in the scene
    // Whether personalised ads may be asked for; read each time a request is built. One per
    // process, never saved.
    static bool userConsent;
    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::RewardedAd> rewardedAd;
    std::shared_ptr<engine::BannerView> rectangleAdBannerView;
    float currentTimeScale = 1;  // the game time scale when the last interstitial opened

    static void describe(engine::ComponentTable<AdsPluginScript>& t);

    // The registered ad service, found and registered on first use (and again once the
    // registered one is gone); logs "Cannot Find Gameobject with script Attached" when there
    // is none.
    static AdService* Instance(engine::Engine& engine);

    void onCreate() override;
    void onStart() override;

    void ShowStartUpGDPRComplince();
    void InitializeMobileAds();
    void ShowPrivacyDialog() override;

    // Placements (ad_placements.cpp).
    void RequestBannerTop() override;
    void RequestBannerTopLeft();
    void RequestBannerTopRight() override;
    void RequestBannerBottomLeft();
    void RequestBannerBottomRight();
    void RequestBannerBottom();
    void RequestRectangle(int pos);
    void ShowBanner();
    void HideBanner();
    void ShowRectangleAd();
    void HideRectangleAd();
    void RequestInterstitial() override;
    bool isinterstitailaAvailable();
    void DestroyInterstitial();
    void ShowInterstitial() override;
    void CreateAndLoadRewardedAd() override;
    void ShowRewardedAd() override;

    engine::AdRequest CreateAdRequest();

  private:
    void TermsOfServiceDialogClosed();
    engine::Routine ShowGDPRConsentDialogAndWait();
    void requestBanner(engine::AdPosition position);
    engine::MobileAds* network() const;
    const DeploymentSettings& deployment() const;
    template <class... A>
    std::function<void(const A&...)> onMainThread(void (AdsPluginScript::*handler)(const A&...));

    // Event handlers run on the main thread (ad_event_handlers.cpp).
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const engine::AdError& args);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const engine::AdError& args);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::AdError& args);
    void HandleRewardedAdFailedToShow(const engine::AdError& args);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const engine::Reward& args);
    // Direct ones, on the network's thread: the log alone.
    static void HandleInterstitialLeftApplication(engine::Log& log);
    static void HandleRewardedAdOpening(engine::Log& log);
    static void HandleRectangleAdLoaded(engine::Log& log);
    static void HandleRectangleAdFailedToLoad(engine::Log& log, const engine::AdError& args);
    static void HandleRectangleAdOpened(engine::Log& log);
    static void HandleRectangleAdClosed(engine::Log& log);
    static void HandleRectangleAdLeftApplication(engine::Log& log);

    static engine::Ref<engine::Component> instance;
    bool m_firstStart = false;  // the terms dialog is up for the first time
};

}  // namespace game
