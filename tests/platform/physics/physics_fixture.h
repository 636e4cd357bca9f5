#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/mesh/mesh_components.h"
#include "platform/mesh/mesh_library.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/store/prefs.h"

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

// An engine with a physics world and the mesh library, stepped at exactly one physics step
// per frame.
class PhysicsFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    PhysicsFixture() {
        log.setEchoToStderr(false);
        registerPhysicsComponents(registry);
        registerMeshComponents(registry);
        registry.add<EntryRecorder>("EntryRecorder");
        engine = std::make_unique<Engine>(log, *prefs, registry, "");
        world = std::make_unique<PhysicsWorld>(*engine);
        addBuiltinMeshes(meshes, &engine->assets());
        engine->provide<MeshLibrary>(&meshes);
    }
    ~PhysicsFixture() override {
        world.reset();
        engine.reset();
    }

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
    void run(float seconds) {
        int frames = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < frames; ++i) engine->frame(kStep);
    }
    int logCount(const std::string& part) const {
        int n = 0;
        for (const auto& line : log.captured())
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

    Log log;
    std::unique_ptr<Prefs> prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    MeshLibrary meshes;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;
};

}  // namespace engine::test
