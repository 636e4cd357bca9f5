/*
 * Registers both ad components under the name strings by which the registry knows them.
 */
#include "game/ads/register_ad_components.h"

#include "game/ads/ads_plugin_script.h"
#include "game/ads/manager.h"
#include "platform/core/component_registry.h"

namespace game {

void registerAdComponents(engine::ComponentRegistry& registry) {
    registry.add<AdsPluginScript>("AdsPluginScript");
    registry.add<Manager>("Manager");
}

}  // namespace game
