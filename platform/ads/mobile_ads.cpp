/*
 * Takes ads from request to answer to display. A load is decided and recorded at once, then its
 * answer is queued on the worker, which sets the loaded flag and raises the event. Showing uses up
 * that flag and either covers the screen or queues a failure. Delayed answers arrive only as
 * beforeUpdate moves the worker's clock.
 */
#include "platform/ads/mobile_ads.h"

#include "platform/core/engine.h"

namespace engine {

namespace {

constexpr const char* kShowFailure = "The ad could not be shown";

}  // namespace

AdObject::AdObject(MobileAds& network, AdFormat format, std::string unitId)
    : m_network(network), m_format(format), m_unitId(std::move(unitId)) {}

void AdObject::destroy() { m_destroyed = true; }

void MobileAds::record(RecordedRequest r) {
    ++m_requestCounts[static_cast<std::size_t>(r.format)];
    m_requests.add(std::move(r));
}

std::size_t MobileAds::requestCount(AdFormat format) const {
    return m_requestCounts[static_cast<std::size_t>(format)];
}

void AdObject::startLoad(const AdRequest& request, AdSize size,
                         std::optional<AdPosition> position) {
    m_loaded = false;
    bool fills = m_network.nextLoadFills();
    m_network.record({m_format, m_unitId, size, position, request,
                      m_network.m_configuration.tagForChildDirectedTreatment});
    // Needs an object owned by a shared pointer, as the create functions return. The capture keeps
    // the ad alive until its answer has run.
    std::shared_ptr<AdObject> self = shared_from_this();
    AdError error{m_network.m_settings.failureMessage};
    m_network.raiseAfter(m_network.m_settings.latency, [self, fills, error] {
        // The ad may have been destroyed while the answer was pending; then neither event is
        // raised.
        if (self->m_destroyed) return;
        if (fills) {
            self->m_loaded = true;
            self->raiseLoaded();
        } else {
            self->raiseFailedToLoad(error);
        }
    });
}

BannerView::BannerView(MobileAds& network, std::string unitId, AdSize size, AdPosition position)
    : AdObject(network, AdFormat::Banner, std::move(unitId)), m_size(size), m_position(position) {}

InterstitialAd::InterstitialAd(MobileAds& network, std::string unitId)
    : FullScreenAd(network, AdFormat::Interstitial, std::move(unitId)) {}

RewardedAd::RewardedAd(MobileAds& network, std::string unitId)
    : FullScreenAd(network, AdFormat::Rewarded, std::move(unitId)) {}

void FullScreenAd::show() {
    if (!isLoaded()) return;
    auto self = std::static_pointer_cast<FullScreenAd>(shared_from_this());
    // Only a rewarded ad reports this failure; for an interstitial the hook does nothing.
    if (m_network.m_settings.showFails) return m_network.failToShow(self);
    m_network.present(self, format() == AdFormat::Rewarded);
}

MobileAds::MobileAds(Engine& engine, std::unique_ptr<AdWorker> worker, AdNetworkSettings settings)
    : m_engine(engine), m_worker(std::move(worker)), m_settings(std::move(settings)) {
    m_engine.addSystem(*this);
    m_engine.provide<MobileAds>(this);
}

MobileAds::~MobileAds() {
    // Withdraws the service only if it is still this object, so another one provided since stays
    // in place.
    if (m_engine.service<MobileAds>() == this) m_engine.provide<MobileAds>(nullptr);
    // The worker first: nothing may be raised once the rest is gone.
    m_worker.reset();
    // No one could close the cover any more, and the game would stay paused.
    if (m_cover.ad) m_engine.time().pausedByApp = false;
}

void MobileAds::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    m_initialized = true;
    InitializationStatus status{
        {{"LocalAdNetwork", AdapterState::Ready}, {"MediationPartner", AdapterState::NotReady}}};
    raiseAfter(m_settings.latency, [onComplete = std::move(onComplete), status] {
        if (onComplete) onComplete(status);
    });
}

std::shared_ptr<BannerView> MobileAds::createBannerView(std::string unitId, AdSize size,
                                                        AdPosition position) {
    auto view = std::make_shared<BannerView>(*this, std::move(unitId), size, position);
    // The slot does not own the view; syncBanners drops it once the game has let go.
    m_banners.push_back({view, 0});
    return view;
}

std::shared_ptr<InterstitialAd> MobileAds::createInterstitial(std::string unitId) {
    return std::make_shared<InterstitialAd>(*this, std::move(unitId));
}

std::shared_ptr<RewardedAd> MobileAds::createRewardedAd(std::string unitId) {
    return std::make_shared<RewardedAd>(*this, std::move(unitId));
}

// A negative delay counts as none, so work is never due before the current time.
void MobileAds::raiseAfter(double delay, std::function<void()> work) {
    m_worker->schedule(m_engine.time().realTime + std::max(0.0, delay), std::move(work));
}

// Adds the rate to a running credit and fills a load each time it reaches 1. At 0.5 the credit
// goes 0.5, 1, so the second load is filled and the credit returns to 0.
bool MobileAds::nextLoadFills() {
    m_fillCredit += std::clamp(m_settings.fillRate, 0.0, 1.0);
    // The tolerance absorbs rounding: ten additions of 0.1 come out just below 1 and must still
    // fill.
    if (m_fillCredit < 1 - 1e-9) return false;
    m_fillCredit -= 1;
    return true;
}

void MobileAds::failToShow(const std::shared_ptr<FullScreenAd>& ad) {
    ad->m_loaded = false;
    raiseAfter(0, [ad] { ad->raiseFailedToShow({kShowFailure}); });
}

// The order lets one frame carry an event through: the worker raises it, its handler's action runs
// in the executor, and the banners and cover are then brought up to date.
void MobileAds::beforeUpdate() {
    // A clock summed from whole frames may fall a hair short of the time it reaches.
    m_worker->advanceTo(m_engine.time().realTime + 1e-9);
    m_executor.update();
    if (!m_banners.empty()) syncBanners();
    if (m_cover.ad) updateCover();
}

}  // namespace engine
