#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"

namespace engine {

class MobileAds;

// What every ad object of the network shares: its unit, whether it has loaded, and its end.
// Created by MobileAds; used on the main thread; it must not outlive the network.
class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdFormat format() const { return m_format; }
    const std::string& unitId() const { return m_unitId; }
    bool isLoaded() const { return m_loaded && !m_destroyed; }
    bool destroyed() const { return m_destroyed; }
    // Nothing more is shown or raised for this object.
    void destroy();

  protected:
    AdObject(MobileAds& network, AdFormat format, std::string unitId);
    void startLoad(const AdRequest& request, AdSize size, std::optional<AdPosition> position);
    virtual void raiseLoaded() const = 0;
    virtual void raiseFailedToLoad(const AdError& error) const = 0;

    MobileAds& m_network;

  private:
    friend class MobileAds;
    AdFormat m_format;
    std::string m_unitId;
    std::atomic<bool> m_loaded{false};
    std::atomic<bool> m_destroyed{false};
};

// A banner: shows itself at its anchor as soon as it has loaded, until hidden or destroyed.
class BannerView final : public AdObject {
  public:
    BannerView(MobileAds& network, std::string unitId, AdSize size, AdPosition position);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    void loadAd(const AdRequest& request) { startLoad(request, m_size, m_position); }
    void show() { m_visible = true; }
    void hide() { m_visible = false; }
    bool visible() const { return m_visible; }
    AdSize size() const { return m_size; }
    AdPosition position() const { return m_position; }

  private:
    void raiseLoaded() const override { OnAdLoaded.raise(); }
    void raiseFailedToLoad(const AdError& e) const override { OnAdFailedToLoad.raise(e); }
    AdSize m_size;
    AdPosition m_position;
    bool m_visible = true;  // main thread only
};

// An ad that covers the whole screen while shown; one is shown at a time.
class FullScreenAd : public AdObject {
  public:
    using AdObject::AdObject;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    void loadAd(const AdRequest& request) { startLoad(request, {}, std::nullopt); }
    // Covers the screen if loaded; does nothing otherwise.
    void show();

  protected:
    friend class MobileAds;
    virtual void raiseFailedToShow(const AdError&) const {}
    virtual void raiseReward(const Reward&) const {}
    virtual void raiseLeavingApplication() const {}
};

class InterstitialAd final : public FullScreenAd {
  public:
    InterstitialAd(MobileAds& network, std::string unitId);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdLeavingApplication;

  private:
    void raiseLoaded() const override { OnAdLoaded.raise(); }
    void raiseFailedToLoad(const AdError& e) const override { OnAdFailedToLoad.raise(e); }
    void raiseLeavingApplication() const override { OnAdLeavingApplication.raise(); }
};

// A video that pays its reward only when watched to the end.
class RewardedAd final : public FullScreenAd {
  public:
    RewardedAd(MobileAds& network, std::string unitId);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<AdError> OnAdFailedToShow;
    AdEvent<Reward> OnUserEarnedReward;

  private:
    void raiseLoaded() const override { OnAdLoaded.raise(); }
    void raiseFailedToLoad(const AdError& e) const override { OnAdFailedToLoad.raise(e); }
    void raiseFailedToShow(const AdError& e) const override { OnAdFailedToShow.raise(e); }
    void raiseReward(const Reward& r) const override { OnUserEarnedReward.raise(r); }
};

}  // namespace engine
