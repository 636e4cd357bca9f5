#include "game/ads/ad_calls.h"

#include "platform/core/engine.h"

namespace game {

void callAdService(engine::Component& caller, std::string_view operation) {
    engine::Engine& engine = caller.engine();
    const engine::TypeInfo* type = engine.registry().find("AdsPluginScript");
    engine::Component* service = type ? engine.scene().findFirstOfType(*type) : nullptr;
    if (!service) {
        engine.log().write("Cannot Find Gameobject with script Attached");
        return;
    }
    engine.callOperation(*service, operation, {});
}

}  // namespace game
