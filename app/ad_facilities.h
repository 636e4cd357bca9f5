#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_network_settings.h"

namespace engine {
class ConsentDialogs;
class ConsentStore;
class Engine;
class MobileAds;
}  // namespace engine

namespace game {

// The ad network, the consent dialogs and their stored answers, set up in one engine after
// its screen widgets (the network's step runs after the widgets have taken the frame's input).
struct AdFacilities {
    std::unique_ptr<engine::MobileAds> network;
    std::unique_ptr<engine::ConsentStore> consentStore;
    std::unique_ptr<engine::ConsentDialogs> dialogs;

    // `consentFile` empty: answers in memory only.
    static std::unique_ptr<AdFacilities> create(engine::Engine& engine,
                                                const engine::AdNetworkSettings& settings,
                                                const std::string& consentFile);
    ~AdFacilities();
};

}  // namespace game
