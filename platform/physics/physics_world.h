#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/drawn_poses.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

// What a wheel ray found (see PhysicsWorld::wheelRay).
struct WheelRayHit {
    Vec3 point{0, 0, 0};   // world position
    Vec3 normal{0, 0, 0};  // unit length, facing the ray's start
    float fraction = 1;    // of the way from the ray's start to its end
};

// Which colliders a wheel ray sees besides the vehicle's own body, which it always passes.
enum class WheelRayLayers {
    MetByBody,  // those on the layers the vehicle's body meets, read at each ray
    All,        // those on every layer
};

// The physics scene of the live scene. Made before objects with colliders are shown, it adds
// itself to the engine as a system and as the PhysicsWorld service; it must be destroyed after
// the engine's last frame and before the engine.
// Each physics step: code moves of objects are pushed to their bodies, the world steps, the
// moved bodies are written back to their objects, and then the new trigger and collision
// entries of the step are delivered, ordered by the creation sequence of the pair's bodies.
// As the DrawnPoses service it tells the renderer where the moving bodies are drawn between
// steps.
class PhysicsWorld : public System, public DrawnPoses {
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

    // The closest solid collider between two world points for a vehicle's ray (a wheel's
    // suspension, the look under the car). Unlike raycast() it builds nothing pending, so the
    // vehicle may cast it in the middle of the step; and it passes through `vehicle`'s body.
    // False when `vehicle` has no body in the world.
    bool wheelRay(Vec3 from, Vec3 to, const Rigidbody& vehicle, WheelRayHit& hit,
                  WheelRayLayers layers = WheelRayLayers::MetByBody) const;

    // Whether colliders on the two layers meet (all pairs do at first).
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // The layers that colliders on `layer` meet, bit per layer (0 for a layer out of range).
    std::uint32_t layersMeeting(int layer) const;

    // Pushes objects moved by code to their bodies now instead of at the next step.
    void syncTransforms();

    // How many bodies take part in the simulation (for tests and the benchmark).
    int bodyCount() const;

    // The share of a step (0..1) that the game time of the frame runs past the last step.
    float stepFraction() const;
    // Each dynamic body that moved in the last step, drawn between its pose before that step
    // and its pose after it by stepFraction(); a body moved by code since is drawn where it is.
    const std::vector<Offset>& drawnOffsets() override;

    void physicsStep(float dt) override;

    // Registration, called by the components as they are shown and hidden.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);

  private:
    // The Bullet side, for the facility's own sources (physics_world_impl.h).
    friend PhysicsWorldImpl& implOf(PhysicsWorld& world);
    std::unique_ptr<PhysicsWorldImpl> m_impl;
    Provided<PhysicsWorld> m_provided;
    Provided<DrawnPoses> m_providedPoses;
};

}  // namespace engine
