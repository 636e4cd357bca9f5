#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/physics/box_collider.h"
#include "platform/vehicle/vehicle_mesh_builder.h"
#include "vehicle_fixture.h"

namespace engine::test {
namespace {

using DriveControllerTest = VehicleFixture;

TEST_F(DriveControllerTest, EachVehicleReachesItsTopSpeedAndStopsWhereItsProfileSays) {
    for (const VehicleProfile& p : garage.vehicles()) {
        SCOPED_TRACE(p.name);
        GameObject& c = car(p, {0, 0.1f, 0}, false);
        auto* drive = c.getComponent<DriveController>();
        drive->throttleInput = 1;
        float best = 0;
        for (int i = 0; i < 90 * 50; ++i) {
            run(kStep);
            best = std::max(best, drive->forwardSpeed());
            if (drive->forwardSpeed() > p.handling.topSpeed * 0.97f) break;
        }
        EXPECT_GE(best, 0.8f * p.handling.topSpeed);
        EXPECT_LE(best, 1.05f * p.handling.topSpeed);
        EXPECT_NEAR(c.transform().position().x, 0, 2);  // straight on, no pull to one side

        // Full brake from there.
        drive->throttleInput = 0;
        drive->brakeInput = 1;
        float from = c.transform().position().z;
        float speed = drive->forwardSpeed();
        float predicted = predictedStoppingDistance(p.handling, speed);
        for (int i = 0; i < 30 * 50 && drive->forwardSpeed() > 0.05f; ++i) run(kStep);
        float distance = c.transform().position().z - from;
        EXPECT_NEAR(distance, predicted, 0.2f * predicted) << "from " << speed << " m/s";
        EXPECT_GT(c.transform().up().y, 0.95f);
        engine->scene().destroy(c);
        run(kStep);
    }
}

// Settled on flat ground under its own weight, a car's body stands at its profile's ground
// clearance and its wheels stand on the road: the springs' sag is allowed for.
TEST_F(DriveControllerTest, ASettledCarStandsAtItsProfilesGroundClearance) {
    struct Case {
        const char* profile;
    };
    const Case cases[] = {
        {"car1"},  // the everyday car: even load, middling springs
        {"car2"},  // soft springs on a heavy car: sags about 10 cm
        {"car3"},  // the softest springs and the largest wheels: the most sag, 11 cm
        {"car4"},  // low (18 cm), so a missed sag leaves it near the deck
        {"car5"},  // lower still (14 cm) on stiffer springs
        {"car6"},  // the lowest body (12 cm) on the stiffest springs and the least travel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        const VehicleProfile* p = garage.find(c.profile);
        ASSERT_NE(p, nullptr);
        GameObject& car = spawnVehicle(engine->scene(), *p, {0, 0.3f, 0}, Quat(1, 0, 0, 0), false);
        run(3);  // the bounce of the drop dies away
        float lowest = std::numeric_limits<float>::max();
        for (Vec3 v : buildVehicleBody(*p).positions)
            lowest = std::min(lowest, car.transform().transformPoint(v).y);
        EXPECT_NEAR(lowest, p->body.groundClearance, 0.015f);
        EXPECT_EQ(car.getComponent<DriveController>()->wheelsOnGround(), 4);
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            SCOPED_TRACE(name);
            GameObject* wheel = car.findChild(name);
            ASSERT_NE(wheel, nullptr);
            EXPECT_NEAR(wheel->transform().position().y, p->body.wheelRadius, 0.01f);
        }
        engine->scene().destroy(car);
        run(kStep);
    }
}

// The body's wheel arches leave each tyre the rise `wheelRise` gives; a hard landing may use all
// of it but never more, whatever the car.
TEST_F(DriveControllerTest, AHardLandingLiftsNoWheelPastTheRiseItsArchLeaves) {
    for (const VehicleProfile& p : garage.vehicles()) {
        SCOPED_TRACE(p.name);
        GameObject& c = car(p, {0, 0.1f, 0}, false);
        // Settled on its springs; now as if it fell 2.5 m.
        c.getComponent<Rigidbody>()->setVelocity({0, -7, 0});
        const float rise = wheelRise(p.handling);
        float highest = -1;
        for (int i = 0; i < 3 * 50; ++i) {
            run(kStep);
            for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
                GameObject* wheel = c.findChild(name);
                ASSERT_NE(wheel, nullptr);
                Vec3 local = c.transform().inverseTransformPoint(wheel->transform().position());
                highest = std::max(highest, local.y - p.body.wheelRadius);
            }
        }
        EXPECT_GT(highest, 0.5f * rise) << "the landing was hard enough to test the arches";
        EXPECT_LE(highest, rise + 0.005f);
        engine->scene().destroy(c);
        run(kStep);
    }
}

// The wheels shown follow the drive: each turns about its axle by the distance rolled over its
// radius, and only the front ones steer, towards the side asked.
TEST_F(DriveControllerTest, TheWheelsShownRollWithTheSpeedAndTheFrontOnesSteer) {
    const VehicleProfile& p = garage.vehicles().front();
    GameObject& c = car(p, {0, 0.1f, 0}, false);
    auto* drive = c.getComponent<DriveController>();
    drive->throttleInput = 0.6f;
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // The wheel's turn about its axle, from its up direction in the body's frame.
    auto spin = [&](int i) {
        Vec3 up = glm::inverse(c.transform().rotation()) * c.findChild(names[i])->transform().up();
        return std::atan2(up.z, up.y);
    };
    float turned[4] = {0, 0, 0, 0}, last[4];
    for (int i = 0; i < 4; ++i) last[i] = spin(i);
    const Vec3 from = c.transform().position();
    for (int step = 0; step < 100; ++step) {
        run(kStep);
        for (int i = 0; i < 4; ++i) {
            float now = spin(i), d = now - last[i];
            d = std::remainder(d, 2 * std::numbers::pi_v<float>);
            turned[i] += d;
            last[i] = now;
        }
    }
    const float rolled = glm::length(c.transform().position() - from);
    ASSERT_GT(rolled, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::abs(turned[i]) * p.body.wheelRadius, rolled, 0.15f * rolled) << names[i];

    drive->steerInput = 1;
    run(0.5);
    auto heading = [&](int i) {
        Vec3 f = glm::inverse(c.transform().rotation()) *
                 (c.findChild(names[i])->transform().rotation() * Vec3(1, 0, 0));
        return glm::degrees(std::atan2(-f.z, f.x));  // the axle's turn about the vertical
    };
    for (int i = 0; i < 2; ++i) EXPECT_GT(heading(i), 5) << names[i] << " steers right";
    for (int i = 2; i < 4; ++i) EXPECT_NEAR(heading(i), 0, 0.5f) << names[i] << " stays straight";
}

// The body rides its springs, so what the player sees of it moves as a car's does: the nose
// dips under the brakes and the body leans out of a turn.
TEST_F(DriveControllerTest, TheBodyPitchesUnderTheBrakesAndLeansOutOfATurn) {
    const VehicleProfile& p = garage.vehicles().front();
    GameObject& c = car(p, {0, 0.1f, 0}, false);
    auto* drive = c.getComponent<DriveController>();
    drive->throttleInput = 1;
    run(3);
    drive->throttleInput = 0;
    drive->brakeInput = 1;
    float noseDown = 0;
    for (int i = 0; i < 25; ++i) {
        run(kStep);
        noseDown = std::max(noseDown, -glm::degrees(std::asin(c.transform().forward().y)));
    }
    EXPECT_GT(noseDown, 0.8f) << "degrees";
    drive->brakeInput = 0;
    drive->throttleInput = 0.5f;
    drive->steerInput = 1;  // right: the body leans left, its right side up
    float lean = 0;
    for (int i = 0; i < 75; ++i) {
        run(kStep);
        lean = std::max(lean, glm::degrees(std::asin(c.transform().right().y)));
    }
    EXPECT_GT(lean, 0.15f) << "degrees";  // small: the anti-roll holds it
}

TEST_F(DriveControllerTest, ThrottleSteeringAndReverseMoveTheCarTheWayAsked) {
    struct Case {
        const char* name;
        const char* key;
        const char* key2;
        float direction;  // of the travel along the car's axis: +1 forwards, -1 backwards
        float turn;       // of the heading change: +1 right (towards +x), -1 left, 0 none
    };
    const Case cases[] = {
        // Up accelerates forwards (+z), straight on.
        {"up", "Up", nullptr, 1, 0},
        // S brakes and then reverses.
        {"reverse", "S", nullptr, -1, 0},
        // W with D turns right, W with A left.
        {"right turn", "W", "D", 1, 1},
        {"left turn", "W", "A", 1, -1},
    };
    const VehicleProfile& p = garage.vehicles().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& v = car(p);
        Vec3 start = v.transform().position();
        input.setKey(c.key, true);
        if (c.key2) input.setKey(c.key2, true);
        run(1.5f);
        input.setKey(c.key, false);
        if (c.key2) input.setKey(c.key2, false);
        Vec3 moved = v.transform().position() - start;
        EXPECT_GT(moved.z * c.direction, 1);
        float headingX = v.transform().forward().x;
        if (c.turn == 0) {
            EXPECT_NEAR(headingX, 0, 0.01f);
        } else {
            EXPECT_GT(headingX * c.turn, 0.2f);
        }
        EXPECT_GT(v.transform().up().y, 0.95f);
        engine->scene().destroy(v);
        run(kStep);
    }
}

TEST_F(DriveControllerTest, DriverControlOffIgnoresThePlayerButFullBrakeStillActs) {
    const VehicleProfile& p = garage.vehicles()[2];
    GameObject& c = car(p);
    auto* drive = c.getComponent<DriveController>();
    drive->driverControl = false;
    // Every device at full throttle.
    input.setKey("Up", true);
    input.setVirtualHeld("accelerate", true);
    input.setControllerConnected(true);
    input.setControllerAxis(Input::Axis::TriggerRight, 1);
    Vec3 start = c.transform().position();
    run(3);
    EXPECT_LT(glm::length(c.transform().position() - start), 0.05f);
    drive->throttleInput = 1;  // set by code: ignored as well
    run(1);
    EXPECT_LT(glm::length(c.transform().position() - start), 0.05f);

    // Control back: the same input drives.
    drive->driverControl = true;
    run(4);
    float speed = drive->forwardSpeed();
    EXPECT_GT(speed, 10);

    // The finish: control off and brake 1 stop the car as fast as full brake does.
    drive->driverControl = false;
    drive->brakeInput = 1;
    float from = c.transform().position().z;
    float predicted = predictedStoppingDistance(p.handling, speed);
    run(6);
    EXPECT_NEAR(drive->forwardSpeed(), 0, 0.05f);
    EXPECT_NEAR(c.transform().position().z - from, predicted, 0.2f * predicted);
}

TEST_F(DriveControllerTest, ResetStandsAnOverturnedCarUprightAtThePose) {
    GameObject& c = car(garage.vehicles()[1]);
    c.transform().setPositionAndRotation({5, 1.5f, 20}, quatFromEuler({0, 30, 180}));
    run(2);
    EXPECT_LT(c.transform().up().y, 0);  // on its roof
    c.getComponent<DriveController>()->resetTo({0, 0.2f, 50}, quatFromEuler({40, 90, 170}));
    run(2);
    EXPECT_GT(c.transform().up().y, 0.99f);
    EXPECT_NEAR(c.transform().forward().x, 1, 0.02f);  // the pose's heading kept
    EXPECT_NEAR(c.transform().position().z, 50, 0.1f);
    EXPECT_EQ(c.getComponent<DriveController>()->wheelsOnGround(), 4);
}

TEST_F(DriveControllerTest, NoMissedEntryAtTheFastestTopSpeed) {
    const VehicleProfile& p = fastest();
    const float speed = p.handling.topSpeed;
    struct Case {
        const char* name;
        bool wholeCar;
        bool wall;
    };
    const Case cases[] = {
        // A small ball passes a 0.2 thick trigger in a fraction of one step.
        {"ball through a trigger", false, false},
        // The fastest car through the same trigger.
        {"car through a trigger", true, false},
        // A small ball into a 0.2 thick wall: it stops there, with a collision entry.
        {"ball into a wall", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& gate = box("Gate", {0, 1, 60}, {8, 4, 0.2f});
        gate.getComponent<BoxCollider>()->isTrigger = !c.wall;
        auto& onGate = gate.addComponent<EntryRecorder>();
        GameObject* mover = nullptr;
        if (c.wholeCar) {
            mover = &car(p, {0, 0.1f, 0}, false);
        } else {
            mover = &ball("Ball", {0, 1, 0}, 0.1f, 0.5f);
            mover->getComponent<Rigidbody>()->useGravity = false;
            run(kStep);
        }
        auto& onMover = mover->addComponent<EntryRecorder>();
        mover->getComponent<Rigidbody>()->setVelocity({0, 0, speed});
        if (c.wholeCar) mover->getComponent<DriveController>()->throttleInput = 1;
        run(3);
        if (c.wall) {
            EXPECT_EQ(onGate.collisions.size(), 1u);
            EXPECT_LT(mover->transform().position().z, 60);
        } else {
            EXPECT_EQ(onGate.triggers.size(), 1u);
            EXPECT_EQ(onMover.triggers.size(), 1u);
            EXPECT_GT(mover->transform().position().z, 100);
        }
        engine->scene().destroy(gate);
        engine->scene().destroy(*mover);
        run(kStep);
    }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(DriveControllerTest, FullThrottleOverABumpAndOffARampStaysOnItsWheels) {
    GameObject& ramp = engine->scene().createObject("Ramp");
    ramp.transform().setPositionAndRotation({0, 0.5f, 150}, quatFromEuler({-12, 0, 0}));
    ramp.addComponent<BoxCollider>().size = {8, 1, 14};
    box("Bump", {-0.8f, 0, 60}, {0.8f, 0.16f, 0.6f});  // 8 cm under the left wheels
    for (const VehicleProfile& p : garage.vehicles()) {
        SCOPED_TRACE(p.name);
        GameObject& c = car(p, {0, 0.1f, 0}, false);
        auto* drive = c.getComponent<DriveController>();
        drive->throttleInput = 1;
        float lowestUp = 1, highest = 0;
        for (int i = 0; i < 20 * 50; ++i) {
            run(kStep);
            lowestUp = std::min(lowestUp, c.transform().up().y);
            highest = std::max(highest, c.transform().position().y);
        }
        EXPECT_GT(highest, 3);       // it did fly off the ramp
        EXPECT_GT(lowestUp, 0.85f);  // never tipped past about 30 degrees
        EXPECT_GT(c.transform().position().z, 300);
        EXPECT_GT(c.transform().up().y, 0.95f);
        EXPECT_GE(drive->wheelsOnGround(), 2);
        engine->scene().destroy(c);
        run(kStep);
    }
}

// A box on a layer that does not meet the car's is passed through by the body and the wheels
// alike: the car neither rises over it nor is slowed, while the same box on the car's own
// layer lifts the wheels that roll over it.
TEST_F(DriveControllerTest, WheelsRollOnlyOnWhatTheBodyCanTouch) {
    constexpr int kCarLayer = 8, kLooseLayer = 9;
    world->setLayerCollision(kCarLayer, kLooseLayer, false);
    struct Case {
        const char* name;
        int boxLayer;
        bool lifts;
    };
    const Case cases[] = {
        {"on a layer the car meets", kDefaultLayer, true},
        {"on a layer the car passes through", kLooseLayer, false},
    };
    const VehicleProfile& p = garage.vehicles().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& block = box("Block", {0, 0.15f, 40}, {6, 0.3f, 3});
        block.getComponent<BoxCollider>()->layer = c.boxLayer;
        GameObject& car = spawnVehicle(engine->scene(), p, {0, 0.1f, 0}, Quat(1, 0, 0, 0), false);
        car.getComponent<MeshCollider>()->layer = kCarLayer;
        run(1);
        const float rest = car.transform().position().y;
        auto* drive = car.getComponent<DriveController>();
        drive->throttleInput = 1;
        float highest = rest;
        while (car.transform().position().z < 60) {
            run(kStep);
            highest = std::max(highest, car.transform().position().y);
        }
        if (c.lifts)
            EXPECT_GT(highest - rest, 0.2f);
        else
            EXPECT_LT(highest - rest, 0.05f);
        engine->scene().destroy(car);
        engine->scene().destroy(block);
        run(kStep);
    }
}

}  // namespace
}  // namespace engine::test
