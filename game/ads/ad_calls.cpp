/*
 * Hands the plugin script's lookup result on as an AdService.
 */
#include "game/ads/ad_calls.h"

#include "game/ads/ads_plugin_script.h"

namespace game {

AdService* findAdService(engine::Engine& engine) { return AdsPluginScript::Instance(engine); }

}  // namespace game
