#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/math.h"
#include "platform/physics/force_mode.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

// Makes its object a moving body of the physics scene; the colliders on the object and its
// descendants are its shape. The fields may be changed at any time and take effect at the next
// physics step. A dynamic body moves its object after each step; moving the object by code
// (teleport, spawn, lift) moves the body before the next step. A kinematic body is moved only
// by code and pushes dynamic bodies without being pushed; made non-kinematic it falls from
// where it stands.
class Rigidbody : public Component {
  public:
    static constexpr const char* kRefTypeName = "Rigidbody";
    static void describe(ComponentTable<Rigidbody>& t);

    float mass = 1;             // kilograms
    float drag = 0;             // linear damping, fraction of velocity lost per second (0..1)
    float angularDrag = 0.05f;  // the same for rotation
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    Vec3 centerOfMass{0, 0, 0};  // in the object's local axes, metres from its origin

    // Metres per second, world axes.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Like addForce, applied at a world point (so it also turns the body).
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Newton metres (or their per-mass and impulse forms, as for addForce), world axes.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Places the body and its object at once and stops it (a reset or respawn).
    void teleport(Vec3 position, Quat rotation);
    bool isSleeping() const;
    void wakeUp();
    // True while the body lies below the world's floor and is out of the simulation.
    bool outOfWorld() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    bool refuse(const char* what, Vec3 v) const;
    BodyRecord* record() const;

    PhysicsWorld* m_world = nullptr;
    BodyRecord* m_record = nullptr;
    std::uint32_t m_sequence = 0;
};

}  // namespace engine
