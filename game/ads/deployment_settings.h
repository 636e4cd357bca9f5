#pragma once

#include <string>

#include "platform/ads/ad_network_settings.h"
#include "platform/core/result.h"

namespace game {

// The ad network's identifiers for this deployment. Read once at start from the deployment
// settings; nothing in the game reads `adAppId` or `nativeAdUnitId`.
struct MedaitionSetting {
    std::string adAppId;
    std::string bannerAdUnitId;  // every banner and the medium rectangle
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string nativeAdUnitId;
    std::string testAdDeviceId;  // 32 upper-case hexadecimal characters, on every request
};

// The privacy policies the consent dialog lists besides the game's own.
struct PrivacyPolicies {
    std::string firstAdNetwork;
    std::string secondAdNetwork;
    std::string thirdAdNetwork;
    std::string analytics;
};

// Where the menus send the player.
struct StoreLinks {
    std::string storePage;   // the game's page in the app store (rating)
    std::string moreApps;    // the maker's other games
    std::string socialPage;  // the maker's page on a social network
};

// content/deployment.json: everything that differs between deployments of the same game.
// Provided as an engine service by the game binary.
struct DeploymentSettings {
    MedaitionSetting ads;
    PrivacyPolicies privacyPolicies;
    StoreLinks links;
    engine::AdNetworkSettings adNetwork;  // how the local ad network behaves

    static constexpr const char* kFileName = "deployment.json";
};

// Reads and checks the file: every field present and of its type, no unknown field, the test
// device 32 upper-case hexadecimal characters, unit identifiers not empty, links http or https.
// The message names the file and the field: `deployment.json: links.storePage = "ftp://x",
// expected an http or https link`.
engine::Result<DeploymentSettings> readDeploymentSettings(const std::string& path);
engine::Result<DeploymentSettings> parseDeploymentSettings(const std::string& text,
                                                           const std::string& name);

}  // namespace game
