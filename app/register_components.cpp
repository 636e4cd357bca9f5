/*
 * Fills the registry by handing it to one function per area, the engine's areas first and the
 * game's own after them, then adds one more type directly. It keeps no state of its own: the ad
 * benchmark, for one, calls it on a fresh registry before it creates the runtime and loads a
 * scene.
 */
#include "app/register_components.h"

#include "game/ads/register_ad_components.h"
#include "game/interactions/register_interaction_components.h"
#include "game/level/register_level_components.h"
#include "game/menus/register_menu_components.h"
#include "game/sandbox/sandbox_demo.h"
#include "game/settings/register_settings_components.h"
#include "game/traffic/register_traffic_components.h"
#include "platform/audio/register_audio_components.h"
#include "platform/core/component_registry.h"
#include "platform/render/render_components.h"
#include "platform/ui/register_ui_components.h"
#include "platform/vehicle/driving_facilities.h"

namespace game {

void registerComponents(engine::ComponentRegistry& registry) {
    engine::DrivingFacilities::registerComponents(registry);
    engine::registerRenderComponents(registry);
    engine::registerUiComponents(registry);
    engine::registerAudioComponents(registry);
    registerLevelComponents(registry);
    registerInteractionComponents(registry);
    registerTrafficComponents(registry);
    registerAdComponents(registry);
    registerMenuComponents(registry);
    registerSettingsComponents(registry);
    // Added straight, under the name given as text, so renaming the class does not change that
    // name.
    registry.add<SandboxDemo>("SandboxDemo");
}

}  // namespace game
