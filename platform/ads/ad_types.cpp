/*
 * Gives ad positions and formats their printable names and turns one `--ads` word into changes of
 * the network settings. Each word touches only the fields it concerns, so words applied in turn
 * add up. An unknown word changes nothing and comes back as a failure that quotes it.
 */
#include "platform/ads/ad_types.h"

#include "platform/ads/ad_network_settings.h"

namespace engine {

const char* adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            return "center";
    }
    // Reached only by a number outside the enumerators, such as one made by a cast.
    return "?";
}

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

Status applyAdsWord(AdNetworkSettings& settings, std::string_view word) {
    if (word == "fill") {
        settings.fillRate = 1;
        settings.latency = 0;
    } else if (word == "nofill") {
        // The latency stays as it was, so the failure arrives after 0.3 seconds by default, or at
        // once if "fill" was applied before.
        settings.fillRate = 0;
    } else if (word == "slow") {
        settings.latency = 5;
    } else if (word == "fail-show") {
        settings.showFails = true;
    } else {
        return Status::failure("--ads " + std::string(word) +
                               ": expected fill, nofill, slow or fail-show");
    }
    return {};
}

}  // namespace engine
