/*
 * Drives a car with two tail lamps through a table of speeds and pedal inputs, and checks that the
 * brake light component's state and both lamps' materials agree. The fixture builds the level
 * once, and the cases share that car, so a lamp left in the wrong material by one case shows up in
 * the next. Inputs go straight into the drive controller, while the speed is imposed on the body.
 */
#include "game/interactions/brake_lights.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/game/interactions/interaction_world.h"

namespace game::test {
namespace {

// Starts with the tail material, so a lamp can show the brake material only after something has
// switched it.
Json tailLamp(const char* name) {
    return sceneObject(name, {{{"type", "MeshFilter"}, {"mesh", "cube"}},
                              {{"type", "MeshRenderer"}, {"material", "taillight"}}});
}

class BrakeLightsTest : public InteractionWorld {
  protected:
    // Registered before SetUp loads the level, whose lamps are made of render components.
    BrakeLightsTest() { engine::registerRenderComponents(registry); }
    void SetUp() override {
        LevelSetup setup;
        setup.driveController = true;
        // The names must match the paths in the lamps list below, which begin with the parent,
        // Car.
        setup.carChildren = {tailLamp("TaillightL"), tailLamp("TaillightR")};
        setup.carComponents.push_back({{"type", "BrakeLights"},
                                       {"lamps", {"Car/TaillightL", "Car/TaillightR"}},
                                       {"tailMaterial", "taillight"},
                                       {"brakeMaterial", "brakelight"}});
        loadLevel(setup);
        frames(250);  // past the countdown
    }
    std::string lamp(const char* name) const {
        return find(std::string("Car/") + name).getComponent<engine::MeshRenderer>()->material.name;
    }
};

// The car glides (no gravity, no ground) at a set speed so only the pedals and the motion
// decide; each case follows the last, so the lamps go both ways.
TEST_F(BrakeLightsTest, TailLampsShowTheBrakesWhilePedalsSlowTheCarAndOnlyThen) {
    auto& drive = *car().getComponent<engine::DriveController>();
    const auto& lights = *car().getComponent<BrakeLights>();
    struct Case {
        const char* name;
        float speed;  // m/s forward
        // A throttle against the motion brakes: -1 at speed 8, or 1 at -3. At 0.3 the same -1
        // counts as reversing, so the changeover lies between 0.3 and 8.
        float throttle, brake;
        // When false, a throttle of -1 at speed 8 lights nothing, but a brake input of 1 still
        // does.
        bool driverControl;
        bool braking;
    };
    const Case cases[] = {
        {"accelerating", 8, 1, 0, true, false},
        {"pedal back while rolling forwards", 8, -1, 0, true, true},
        {"coasting", 8, 0, 0, true, false},
        {"brake input while rolling", 8, 0, 1, true, true},
        {"pedal back from standing: reversing starts", 0, -1, 0, true, false},
        {"reversing", -3, -1, 0, true, false},
        {"pedal forward while rolling backwards", -3, 1, 0, true, true},
        {"crawling forwards, pedal back: about to reverse", 0.3f, -1, 0, true, false},
        {"driver control off: the pedal does nothing", 8, -1, 0, false, false},
        {"driver control off: the finish's full brake", 8, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive.driverControl = c.driverControl;
        drive.throttleInput = c.throttle;
        drive.brakeInput = c.brake;
        for (int i = 0; i < 3; ++i) {
            // Set again before each frame, because the pedals would otherwise change the speed the
            // case is about.
            body().setVelocity(car().transform().forward() * c.speed);
            frames(1);
        }
        EXPECT_EQ(lights.braking(), c.braking);
        const char* expected = c.braking ? "brakelight" : "taillight";
        EXPECT_EQ(lamp("TaillightL"), expected);
        EXPECT_EQ(lamp("TaillightR"), expected);
    }
}

}  // namespace
}  // namespace game::test
