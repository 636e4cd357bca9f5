/*
 * Hands the caller's registry the interaction component classes, each paired with a string name.
 * It keeps no state of its own, so the effect of a call lies wholly in the registry passed in.
 */
#include "game/interactions/register_interaction_components.h"

#include "game/interactions/brake_lights.h"
#include "game/interactions/follow_target.h"
#include "game/interactions/force.h"
#include "game/interactions/force_value.h"
#include "game/interactions/get_points.h"
#include "game/interactions/guide_arrow.h"
#include "game/interactions/items.h"
#include "game/interactions/look_at_check_point.h"
#include "game/interactions/mesh_damage.h"
#include "game/interactions/next_position.h"
#include "game/interactions/smooth_follow_arrow.h"
#include "game/interactions/vehicle_effects.h"
#include "game/interactions/vehicle_sound.h"

namespace game {

void registerInteractionComponents(engine::ComponentRegistry& registry) {
    // The template argument picks the class and the string is separate text that the compiler does
    // not check against it, so renaming a class leaves its registered name as it was.
    registry.add<Force>("Force");
    registry.add<ForceValue>("ForceValue");
    registry.add<LookAtCheckPoint>("LookAtCheckPoint");
    registry.add<SmoothFollowArrow>("SmoothFollowArrow");
    registry.add<NextPosition>("NextPosition");
    registry.add<FollowTarget>("FollowTarget");
    registry.add<GetPoints>("GetPoints");
    // Lower case in both places, since the class itself is spelled that way.
    registry.add<items>("items");
    registry.add<MeshDamage>("MeshDamage");
    registry.add<GuideArrow>("GuideArrow");
    registry.add<VehicleSound>("VehicleSound");
    registry.add<BrakeLights>("BrakeLights");
    registry.add<VehicleEffects>("VehicleEffects");
}

}  // namespace game
