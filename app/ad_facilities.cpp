/*
 * Builds the ad network, the consent store and the consent dialogs for one engine and takes them
 * down in a fixed order.
 */
#include "app/ad_facilities.h"

#include "platform/ads/mobile_ads.h"
#include "platform/consent/consent_dialogs.h"
#include "platform/consent/consent_store.h"
#include "platform/core/engine.h"

namespace game {

std::unique_ptr<AdFacilities> AdFacilities::create(engine::Engine& engine,
                                                   const engine::AdNetworkSettings& settings,
                                                   const std::string& consentFile) {
    auto f = std::make_unique<AdFacilities>();
    f->network = std::make_unique<engine::MobileAds>(engine, engine::makeAdWorker(), settings);
    f->consentStore = std::make_unique<engine::ConsentStore>(consentFile, engine.log());
    // The dialogs are given the store by reference, so the store is made before them and, in the
    // destructor, released after them.
    f->dialogs = std::make_unique<engine::ConsentDialogs>(engine, *f->consentStore);
    return f;
}

// The network's worker stops first, so no event is raised into what goes after it.
AdFacilities::~AdFacilities() {
    network.reset();
    dialogs.reset();
    consentStore.reset();
}

}  // namespace game
