#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

// The physics scene of the live scene. Made before objects with colliders are shown, it adds
// itself to the engine as a system and as the PhysicsWorld service; it must be destroyed after
// the engine's last frame and before the engine.
// Each physics step: code moves of objects are pushed to their bodies, the world steps, the
// moved bodies are written back to their objects, and then the new trigger and collision
// entries of the step are delivered, ordered by the creation sequence of the pair's bodies.
class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Engine& engine() const;

    Vec3 gravity() const;
    void setGravity(Vec3 metresPerSecondSquared);
    // A dynamic body whose origin falls below this height is reported once and taken out of the
    // simulation until code moves it again.
    float floorY = -200;

    // The closest collider along the ray within `maxDistance`. Queries see bodies where the
    // last physics step left them plus objects added since; call syncTransforms() first to see
    // code moves made since the step. A ray that starts inside a collider does not hit it.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance,
                 std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);

    // Rays of one direction and length from several origins (at most 32; a vehicle's fan of
    // look-ahead rays), found with one walk of the broadphase over the box that holds them all
    // instead of one walk per ray. Bit i of the result is set when the ray from origins[i] hit;
    // hits[i] then holds its closest hit, the same as raycast() gives (other entries are left
    // as they were). The colliders of `ignore` (the caster's own body) are passed through.
    std::uint32_t raycastParallel(std::span<const Vec3> origins, Vec3 direction, float maxDistance,
                                  std::span<RaycastHit> hits, const Rigidbody* ignore = nullptr,
                                  std::uint32_t layerMask = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore);

    // Whether colliders on the two layers meet (all pairs do at first).
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // The layers that colliders on `layer` meet, bit per layer (0 for a layer out of range).
    std::uint32_t layersMeeting(int layer) const;

    // Pushes objects moved by code to their bodies now instead of at the next step.
    void syncTransforms();

    // How many bodies take part in the simulation (for tests and the benchmark).
    int bodyCount() const;

    void physicsStep(float dt) override;

    // Registration, called by the components as they are shown and hidden.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);

    PhysicsWorldImpl& impl() { return *m_impl; }

  private:
    std::unique_ptr<PhysicsWorldImpl> m_impl;
    Provided<PhysicsWorld> m_provided;
};

}  // namespace engine
