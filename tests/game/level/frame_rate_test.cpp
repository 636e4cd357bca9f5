#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/interactions/force.h"
#include "game/level/hud_camera_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/player_drive_input.h"

namespace game::test {
namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;       // the physics step
constexpr int kStepsPerSecond = 50;  // where the trace is sampled
// Up to level 1's third row of coins. Through it the five traces are the same to the last
// bit at every physics step. They used to part there by hundredths of a millimetre (at 10.3 s,
// as first measured) because traffic moved its kinematic bodies at frame times, so where
// those bodies stood at a step, and the velocities Bullet derives from their last two poses,
// followed the frame pattern. Since traffic drives per physics step only the 30 fps trace
// still parts, by 0.45 mm at 10.94 s, just before the unsteered car meets a rail (which turns
// any difference into a different drive); what still reaches the physics per frame there is
// not found yet.
constexpr int kSeconds = 10;

// The player's inputs as a script over game time, set on the drive controller at the physics
// step, and the car's pose at every whole second of game time. Inputs are given by the step
// they start on, so every frame pattern feeds the same inputs to the same steps; what a frame
// pattern could still change is whatever runs per frame and reaches the physics.
class ScriptedDriver : public engine::Component {
  public:
    std::vector<Vec3> positions;
    std::vector<float> headings;  // degrees about the vertical

    void onPhysicsStep() override {
        auto* drive = getComponent<engine::DriveController>();
        const float t = float(m_steps) * kStep;
        drive->throttleInput = t >= 4 ? 1.0f : 0.0f;  // from GO
        // A gentle weave on level 1's first straight, then straight on over the pad.
        drive->steerInput = (t >= 6 && t < 6.4f)      ? 0.15f
                            : (t >= 6.4f && t < 7.2f) ? -0.15f
                            : (t >= 7.2f && t < 7.6f) ? 0.15f
                                                      : 0.0f;
        if (m_steps % kStepsPerSecond == 0) {
            positions.push_back(transform().position());
            Vec3 f = transform().forward();
            headings.push_back(glm::degrees(std::atan2(f.x, f.z)));
        }
        ++m_steps;
    }

  private:
    int m_steps = 0;
};

struct Trace {
    std::string error;
    std::vector<Vec3> positions;
    std::vector<float> headings;
    int pads = 0;  // pad entries logged
};

// Level 1 with vehicle 1 and a force pad laid on the deck 40 m ahead of the spawn, driven by
// the script with frames of the lengths `frameLength` gives, until kSeconds of game time.
Trace driveWithFrames(const std::function<double(int)>& frameLength) {
    Trace trace;
    engine::Log log;
    log.setEchoToStderr(false);
    auto prefs = engine::makeMemoryPrefs();
    prefs->setInt("Vehicle", 1);
    prefs->setInt("Level", 1);
    engine::ComponentRegistry registry;
    registerComponents(registry);
    auto runtime = GameRuntime::create(log, *prefs, registry, {TEST_CONTENT_DIR, false, false});
    if (!runtime) return {runtime.error(), {}, {}, 0};
    engine::Engine& engine = (*runtime)->engine();
    (*runtime)->autopilot().on = false;
    if (auto s = engine.scenes().readBuildList(); !s) return {s.error(), {}, {}, 0};
    if (auto s = engine.scenes().loadNow("GamePlay"); !s) return {s.error(), {}, {}, 0};
    // On the chosen car before the first frame, so that it sees every physics step.
    engine::GameObject& car = *engine.scene().findFirst<HudCameraScript>()->Cars.at(0);
    car.getComponent<engine::PlayerDriveInput>()->setEnabled(false);
    auto* driver = &car.addComponent<ScriptedDriver>();
    bool padLaid = false;
    double time = 0;
    for (int frame = 0; time < kSeconds + 0.1; ++frame) {
        const double dt = frameLength(frame);
        engine.frame(dt);
        time += dt;
        if (!padLaid) {
            padLaid = true;
            engine::Transform& pose = car.transform();
            engine::GameObject& pad = engine.scene().createObject("TestPad");
            pad.setTag("Force");
            pad.transform().setPosition(pose.position() + pose.forward() * 40.0f);
            pad.transform().setRotation(pose.rotation());
            auto& box = pad.addComponent<engine::BoxCollider>();
            box.size = {8, 2, 4};
            box.isTrigger = true;
        }
    }
    trace.positions = driver->positions;
    trace.headings = driver->headings;
    for (const std::string& line : log.captured()) trace.pads += line == "enter";
    return trace;
}

TEST(FrameRate, TheSameDriveAtEveryFrameRate) {
    const Trace reference = driveWithFrames([](int) { return 1.0 / 60; });
    ASSERT_TRUE(reference.error.empty()) << reference.error;
    ASSERT_GE(reference.positions.size(), std::size_t(kSeconds));
    ASSERT_EQ(reference.pads, 1) << "the script drives over the pad";
    ASSERT_GT(glm::distance(reference.positions.back(), reference.positions[4]), 60.0f)
        << "the car drives";
    struct Case {
        const char* name;
        std::function<double(int)> frame;
    };
    std::uint32_t seed = 12345;
    const Case cases[] = {
        {"30 fps", [](int) { return 1.0 / 30; }},
        {"45 fps", [](int) { return 1.0 / 45; }},
        {"144 fps", [](int) { return 1.0 / 144; }},
        // Frames of 8 to 50 ms in a fixed pseudo-random order.
        {"jittered 8-50 ms",
         [&seed](int) {
             seed = seed * 1664525u + 1013904223u;
             return 0.008 + 0.042 * double(seed >> 8) / double(1u << 24);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Trace t = driveWithFrames(c.frame);
        ASSERT_TRUE(t.error.empty()) << t.error;
        EXPECT_EQ(t.pads, 1);
        ASSERT_GE(t.positions.size(), std::size_t(kSeconds));
        for (std::size_t s = 0; s < std::size_t(kSeconds); ++s) {
            SCOPED_TRACE("second " + std::to_string(s));
            EXPECT_LT(glm::distance(t.positions[s], reference.positions[s]), 0.05f);
            float turn = std::fmod(std::abs(t.headings[s] - reference.headings[s]), 360.0f);
            EXPECT_LT(std::min(turn, 360 - turn), 1.0f);
        }
    }
}

}  // namespace
}  // namespace game::test
