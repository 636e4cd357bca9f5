#pragma once

// A flat world for the waypoint vehicle: real physics (so rays, kinematic bodies and trigger
// volumes work as in a level), debug lines on, frames of one physics step each (the vehicle
// drives once per physics step, so a frame of 1/60 s would drive it on some frames and not on
// others; with one step a frame the tests count steps as they once counted frames). No hook may end
// on an empty reference or an error unless a test says so.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/traffic/register_traffic_components.h"
#include "game/traffic/way_points_driver.h"
#include "platform/debug/debug_lines.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/physics_mixins.h"

namespace game::test {

using namespace engine;

inline constexpr double kFrame = 0.02;  // one physics step

using TrafficWorldBase =
    engine::test::EngineFixture<engine::test::LogLines, engine::test::NoFaults,
                                engine::test::SceneText, engine::test::Physics>;

class TrafficWorld : public TrafficWorldBase {
  protected:
    TrafficWorld() { registerTrafficComponents(registry); }

    void frames(int n, double dt = kFrame) { TrafficWorldBase::frames(n, dt); }

    // A vehicle as the levels carry one: tagged "Truck" (other traffic slows for it), a
    // kinematic body with a box standing on the object's origin, and the driver.
    WayPointsDriver& vehicle(Vec3 position, float yawDegrees = 0, Vec3 size = {2, 1.5f, 4}) {
        GameObject& o = engine->scene().createObject("Vehicle");
        o.setTag("Truck");
        o.transform().setPosition(position);
        o.transform().setEulerAngles({0, yawDegrees, 0});
        auto& body = o.addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& box = o.addComponent<BoxCollider>();
        box.size = size;
        box.center = {0, size.y / 2, 0};
        return o.addComponent<WayPointsDriver>();
    }
    GameObject& obstacle(const std::string& tag, Vec3 position, Vec3 size = {1, 1, 1}) {
        GameObject& o = engine->scene().createObject(tag + "Obstacle");
        o.setTag(tag);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    GameObject& signal(Vec3 position, Vec3 size = {8, 4, 0.4f}) {
        GameObject& o = engine->scene().createObject("Signal");
        o.setTag("signal");
        o.transform().setPosition(position);
        auto& box = o.addComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return o;
    }
    Transform& point(const std::string& name, Vec3 position) {
        GameObject& o = engine->scene().createObject(name);
        o.transform().setPosition(position);
        return o.transform();
    }

    std::unique_ptr<DebugLines> lines = std::make_unique<DebugLines>(engine->time());

  private:
    Provided<DebugLines> m_providedLines{*engine, lines.get()};
};

}  // namespace game::test
