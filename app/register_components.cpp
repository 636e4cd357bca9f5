#include "app/register_components.h"

#include "game/level/register_level_components.h"
#include "game/sandbox/sandbox_demo.h"
#include "platform/core/component_registry.h"

namespace game {

void registerComponents(engine::ComponentRegistry& registry) {
    registerLevelComponents(registry);
    registry.add<SandboxDemo>("SandboxDemo");
}

}  // namespace game
