#include "game/ads/register_ad_components.h"

#include "game/ads/ads_plugin_script.h"
#include "platform/core/component_registry.h"

namespace game {

void registerAdComponents(engine::ComponentRegistry& registry) {
    registry.add<AdsPluginScript>("AdsPluginScript");
}

}  // namespace game
