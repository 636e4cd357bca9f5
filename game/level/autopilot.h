#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/math.h"

namespace engine {
class DriveController;
class PhysicsWorld;
class PlayerDriveInput;
class Rigidbody;
}  // namespace engine

namespace game {

class RoutePlan;
class AutopilotRoute;

// Drives the player's vehicle along the current level's driving line while the AutopilotSwitch
// service is on, only through the drive controller's inputs, as a player would: it steers at a
// point ahead on the line (further ahead the faster it goes), holds the line's speeds (braking
// in time for curves and the end, and holding take-off speed on the run-up to a jump), waits
// for the countdown, and stands the car up when it has flipped or got stuck. Off, it gives the
// inputs back to the player's own. Sits beside the level driver, whose chosen vehicle and level
// it drives; the level's line is the AutopilotRoute under the level's object.
//
// When the car passes the end point it writes one line, "Autopilot reached the end point with
// 42.3 s left", and brakes to a stop.
class Autopilot : public engine::Component {
  public:
    float lookAheadSeconds = 0.75f;  // how far ahead the steering aims, in seconds of travel
    float minLookAhead = 6;          // metres
    float maxLookAhead = 28;         // metres
    float braking = 5.5f;            // m/s² the speed plan slows down with
    float speedGain = 0.5f;          // throttle per m/s of speed missing
    float stuckSeconds = 2.5f;       // seconds of game time barely moving before it backs out
    float flippedSeconds = 1.0f;     // seconds of game time on its side or roof before a reset

    static void describe(engine::ComponentTable<Autopilot>& t);

    Autopilot();
    ~Autopilot() override;

    // What the drive so far has reached, for the level tests and the benchmark.
    bool driving() const { return m_driving; }
    bool reachedEnd() const { return m_reachedEnd; }
    int checkpointsPassed() const { return m_checkpoints; }
    int resets() const { return m_resets; }
    int backOuts() const { return m_backOutsTotal; }
    float distanceAlongLine() const { return m_distance; }
    float lineLength() const;

    void onPhysicsStep() override;
    void onDisable() override;

  private:
    enum class Recovery { None, Reversing };

    bool bind();
    void release();
    void steerAndPace(engine::DriveController& drive, float dt);
    void watchProgress(engine::DriveController& drive);
    bool recover(engine::DriveController& drive, float dt, float wanted);
    static bool passed(const engine::Transform& gate, engine::Vec3 position);

    engine::Ref<engine::GameObject> m_car;
    engine::Ref<engine::DriveController> m_drive;
    engine::Ref<engine::PlayerDriveInput> m_playerInput;
    engine::Ref<engine::Rigidbody> m_body;      // the car's, for the look at traffic ahead
    engine::PhysicsWorld* m_physics = nullptr;  // the engine's, found with the car
    engine::Ref<AutopilotRoute> m_route;
    std::unique_ptr<RoutePlan> m_plan;
    bool m_driving = false;  // the autopilot holds the inputs
    bool m_toldNoLine = false;
    bool m_reachedEnd = false;
    int m_checkpoints = 0;
    int m_resets = 0;
    std::size_t m_segment = 0;
    float m_distance = 0;     // metres along the line
    float m_integral = 0;     // throttle held for a lasting shortfall of speed
    float m_slowFor = 0;      // seconds of game time barely moving while it should
    float m_flippedFor = 0;   // seconds of game time upside down or on its side
    float m_reverseLeft = 0;  // seconds of game time still to back out
    float m_blockedFor = 0;   // seconds of game time stopped by traffic close ahead
    int m_backOuts = 0;       // back-outs since the car last made progress
    int m_backOutsTotal = 0;
    float m_bestDistance = 0;
};

}  // namespace game
