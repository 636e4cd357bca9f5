#pragma once

#include <vector>

#include "game/interactions/dent_index.h"
#include "game/interactions/mesh_dent.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class AudioSource;
class MeshFilter;
}  // namespace engine

namespace game {

using namespace engine;

// Dents a vehicle body's meshes where it collides, and rebuilds its mesh collider from the
// dented shape. Surfaces tagged "Concrete" never dent it.
class MeshDamage : public Component {
  public:
    float maxMoveDelta = 1;           // units a vertex moves in one hit at force 1, at the contact
    float maxCollisionStrength = 50;  // collision strength (units per second) that is force 1
    float YforceDamp = 0.1f;          // factor on the vertical closing speed
    float demolutionRange = 0.5f;     // units around the contact within which vertices move
    float impactDirManipulator = 0;   // 0: away from the contact, 1: flat towards the body
    std::vector<Ref<engine::MeshFilter>> optionalMeshList;  // empty: every mesh on the body
    Ref<engine::AudioSource> hardCrashSound;                // not played
    Ref<engine::AudioSource> lowCrashSound;                 // not played

    static void describe(ComponentTable<MeshDamage>& t);

    // Dents around the world point `originPos` with `force` (clamped to 0..1), then replaces
    // the mesh collider.
    void OnMeshForce(Vec3 originPos, float force);
    // The same, with the point in x, y, z and the force in w.
    void OnMeshForce(Vec4 originPosAndForce);

    void onStart() override;
    void onCollisionEnter(const Collision& collision) override;

    // The meshes being dented (fixed at start).
    const std::vector<Ref<engine::MeshFilter>>& deformed() const { return meshfilters; }

  private:
    void collectMeshes(GameObject& object);
    void takeColliderAway();
    void replaceCollider();

    std::vector<Ref<engine::MeshFilter>> meshfilters;
    float sqrDemRange = 0;  // squared units; fixed at start
    void rebuildIndex(std::size_t k, const engine::MeshFilter& filter);

    std::vector<DentIndex> m_indexes;  // one per entry of meshfilters
    std::vector<float> m_floors;       // one per entry: its lowest point, which dents keep to
    DentScan m_scan;                   // kept between hits so a dent allocates nothing
    struct ColliderSettings {
        bool known = false;
        bool isTrigger = false;
        Vec3 center{0, 0, 0};
        std::int32_t layer = 0;
    };
    ColliderSettings m_collider;  // of the last collider taken away
};

}  // namespace game
