/*
 * Copies this object's reward bindings into the ad script's list when enabled and removes them
 * when disabled. The copies are found again by comparing target, component, operation and
 * argument.
 */
#include "game/menus/reward_link.h"

#include <algorithm>

#include "game/ads/ads_plugin_script.h"

namespace game {

namespace {

bool sameCall(const Binding& a, const Binding& b) {
    return a.target.get() == b.target.get() && a.component == b.component &&
           a.operation == b.operation && a.arg == b.arg;
}

}  // namespace

void RewardLink::describe(ComponentTable<RewardLink>& t) {
    t.field("onReward", &RewardLink::onReward);
}

void RewardLink::onEnable() {
    auto* ads = scene().findFirst<AdsPluginScript>();
    // With no ad script in reach m_lent stays false, and onDisable then has nothing to take back.
    if (!ads) return;
    for (const Binding& b : onReward) ads->onRewardedAdComplete.push_back(b);
    m_lent = true;
}

void RewardLink::onDisable() {
    if (!m_lent) return;
    m_lent = false;
    auto* ads = scene().findFirst<AdsPluginScript>();
    if (!ads) return;
    auto& listeners = ads->onRewardedAdComplete;
    for (const Binding& mine : onReward) {
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [&](const Binding& b) { return sameCall(b, mine); });
        // One entry goes per binding, so an equal listener added from elsewhere stays.
        if (it != listeners.end()) listeners.erase(it);
    }
}

}  // namespace game
