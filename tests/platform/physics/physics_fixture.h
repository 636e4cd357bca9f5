#pragma once

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/physics_mixins.h"

namespace engine::test {

// Records the entries an object receives, in order.
class EntryRecorder : public Component {
  public:
    std::vector<std::string> triggers;  // names of the other objects
    std::vector<Collision> collisions;
    std::vector<Vec3> positionsAtCollision;  // this object's position when each arrived
    void onTriggerEnter(GameObject& other) override { triggers.push_back(other.name()); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        positionsAtCollision.push_back(transform().position());
    }
};

// The physics world and the mesh library, stepped at exactly one physics step per frame.
class PhysicsFixture : public EngineFixture<LogLines, Meshes, Physics> {
  protected:
    static constexpr float kStep = 0.02f;

    PhysicsFixture() { registry.add<EntryRecorder>("EntryRecorder"); }

    GameObject& box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, float mass = 0) {
        GameObject& o = engine->scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().size = size;
        if (mass > 0) o.addComponent<Rigidbody>().mass = mass;
        return o;
    }
    GameObject& ball(const std::string& name, Vec3 position, float radius = 0.5f, float mass = 1) {
        GameObject& o = engine->scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().radius = radius;
        if (mass > 0) o.addComponent<Rigidbody>().mass = mass;
        return o;
    }
    void run(float seconds) { frames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
};

}  // namespace engine::test
