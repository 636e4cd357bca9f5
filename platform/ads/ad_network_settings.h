#pragma once

#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace engine {

// How the local ad network behaves; tests and the deployment settings change these to drive
// every path of the game's ad code.
struct AdNetworkSettings {
    double fillRate = 1;   // share of loads that are filled, 0 to 1 (deterministic: 0.5 fills
                           // every second load)
    double latency = 0.3;  // real seconds from a load to its answer
    std::string failureMessage = "No fill";
    bool showFails = false;      // full-screen ads fail to show (rewarded: failed-to-show)
    double closeAfter = 2;       // real seconds before an interstitial's close button shows
    double rewardedSeconds = 5;  // real seconds of a rewarded video to watch for its reward
    std::string rewardType = "coins";
    double rewardAmount = 100;
};

// One word of `--ads`: "fill" (every load filled at once), "nofill" (every load fails),
// "slow" (answers after 5 s), "fail-show" (full-screen ads fail to show).
Status applyAdsWord(AdNetworkSettings& settings, std::string_view word);

}  // namespace engine
