#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network_settings.h"
#include "platform/ads/ad_objects.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/ad_worker.h"
#include "platform/ads/main_thread_executor.h"
#include "platform/core/recent_record.h"
#include "platform/core/system.h"
#include "platform/ui/overlay.h"

namespace engine {

class Engine;

// What the network was asked for, recorded for tests: one entry per load.
struct RecordedRequest {
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    AdSize size;
    std::optional<AdPosition> position;  // banners only
    AdRequest request;
    TagForChildDirectedTreatment childDirected = TagForChildDirectedTreatment::Unspecified;
};

// The local advertising network: it fetches nothing, it makes its ads itself. Loads are
// answered after the settings' latency, and every event is raised on the network's worker
// (a thread of its own in the native build). What it shows is drawn as screen overlays:
// banners at their anchors, full-screen interstitials and rewarded videos. Registers itself
// as the engine's MobileAds service and as a system; the executor's actions run in its
// before-update step, after the widgets have taken the frame's input.
class MobileAds final : public System {
  public:
    MobileAds(Engine& engine, std::unique_ptr<AdWorker> worker, AdNetworkSettings settings = {});
    ~MobileAds() override;
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // Starting the network; the callback runs on the worker with each adapter's state.
    void initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const { return m_initialized; }
    // Game time stands still while a full-screen ad covers the game.
    void setPauseOnFullScreen(bool pause) { m_pauseOnFullScreen = pause; }
    void setRequestConfiguration(const RequestConfiguration& c) { m_configuration = c; }
    const RequestConfiguration& requestConfiguration() const { return m_configuration; }
    // The second network's consent, given through mediation.
    void setMediationConsent(bool consent) { m_mediationConsent = consent; }
    std::optional<bool> mediationConsent() const { return m_mediationConsent; }
    MainThreadExecutor& executor() { return m_executor; }

    std::shared_ptr<BannerView> createBannerView(std::string unitId, AdSize size,
                                                 AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
    std::shared_ptr<RewardedAd> createRewardedAd(std::string unitId);

    // Test controls: settings apply to the next load or show.
    AdNetworkSettings& settings() { return m_settings; }
    // The latest requests, oldest first: a long session keeps at least kRequestsKept of them,
    // so that the record stays bounded; requestCount() counts every one.
    static constexpr std::size_t kRequestsKept = 256;
    const std::vector<RecordedRequest>& requests() const { return m_requests.entries(); }
    std::size_t requestCount(AdFormat format) const;
    // The shown full-screen ad is closed as by its close button; false when none is shown.
    bool closeFullScreen();
    // The shown rewarded video plays to its end now; false when none is shown.
    bool watchToEnd();
    // The shown banner is pressed; false when no banner is on screen.
    bool pressBanner();
    // Whether a full-screen ad covers the game, and its overlay.
    bool fullScreenShown() const { return m_cover.ad != nullptr; }
    OverlayId fullScreenOverlay() const { return m_cover.overlay; }
    // The banners and rectangles on screen, oldest first.
    std::vector<std::shared_ptr<BannerView>> shownBanners() const;

    void beforeUpdate() override;

  private:
    friend class AdObject;
    friend class FullScreenAd;
    struct BannerSlot {
        std::weak_ptr<BannerView> view;
        OverlayId overlay = 0;
    };
    struct Cover {
        std::shared_ptr<FullScreenAd> ad;
        OverlayId overlay = 0;
        double shownAt = 0;  // real seconds
        bool rewarded = false;
        bool paid = false;
    };

    // Work on the worker, `delay` real seconds from now.
    void raiseAfter(double delay, std::function<void()> work);
    bool nextLoadFills();
    void record(RecordedRequest r);
    void present(const std::shared_ptr<FullScreenAd>& ad, bool rewarded);
    void failToShow(const std::shared_ptr<FullScreenAd>& ad);
    // Screen work, main thread (ad_screens.cpp).
    void syncBanners();
    void updateCover();
    void closeCover();
    void payReward();
    void closeBannerOverlay(BannerSlot& slot);
    void pressed(const std::shared_ptr<BannerView>& view);

    Engine& m_engine;
    std::unique_ptr<AdWorker> m_worker;
    AdNetworkSettings m_settings;
    MainThreadExecutor m_executor;
    RequestConfiguration m_configuration;
    std::optional<bool> m_mediationConsent;
    bool m_pauseOnFullScreen = false;
    bool m_initialized = false;
    double m_fillCredit = 0;
    RecentRecord<RecordedRequest, kRequestsKept> m_requests;
    std::size_t m_requestCounts[kAdFormatCount] = {};
    std::vector<BannerSlot> m_banners;
    Cover m_cover;
};

}  // namespace engine
