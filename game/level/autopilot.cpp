#include "game/level/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/level/autopilot_route.h"
#include "game/level/autopilot_switch.h"
#include "game/level/hud_camera_script.h"
#include "game/level/route_plan.h"
#include "game/level/traffic_ahead.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/player_drive_input.h"

namespace game {

using engine::DriveController;
using engine::Vec3;

namespace {

constexpr float kLateralGrip = 6.0f;      // m/s² of cornering the pace allows for a tight steer
constexpr float kSpeedLead = 0.3f;        // seconds ahead at which the pace reads the plan
constexpr float kBrakeShare = 0.6f;       // brake per unit of pedal below zero
constexpr float kCoastBand = 0.3f;        // m/s too fast that is left to drag to take off
constexpr float kIntegralGain = 0.3f;     // pedal per second per m/s of lasting speed error
constexpr float kIntegralLimit = 0.4f;    // the most pedal the lasting error may hold
constexpr float kBackOutSeconds = 1.2f;   // game time spent reversing out of a stuck spot
constexpr float kProgressMetres = 10.0f;  // line travelled that counts as getting somewhere
constexpr float kBlockedSeconds = 1.5f;   // game time held up by traffic that does not move on
constexpr float kBackOffSeconds = 0.8f;   // game time reversing away from it

}  // namespace

void Autopilot::describe(engine::ComponentTable<Autopilot>& t) {
    t.field("lookAheadSeconds", &Autopilot::lookAheadSeconds);
    t.field("minLookAhead", &Autopilot::minLookAhead);
    t.field("maxLookAhead", &Autopilot::maxLookAhead);
    t.field("braking", &Autopilot::braking);
    t.field("speedGain", &Autopilot::speedGain);
    t.field("stuckSeconds", &Autopilot::stuckSeconds);
    t.field("flippedSeconds", &Autopilot::flippedSeconds);
}

Autopilot::Autopilot() = default;
Autopilot::~Autopilot() = default;

float Autopilot::lineLength() const { return m_plan ? m_plan->length() : 0; }

bool Autopilot::bind() {
    if (m_plan && m_drive && m_car) return true;
    auto* level = getComponent<HudCameraScript>();
    if (!level || !level->Loader) return false;
    const LevelInfo* info = level->activeLevel();
    if (!info || !info->EndPoint) return false;
    GameObject& car = *level->Loader;
    auto* drive = car.getComponent<DriveController>();
    AutopilotRoute* route = levelRoute(*info);
    if (!drive || !route || route->points.size() < 2) {
        if (!m_toldNoLine)
            log().write("Autopilot: level " + std::to_string(level->levelpref) +
                        " has no driving line");
        m_toldNoLine = true;
        return false;
    }
    m_car = car.ref();
    m_drive = Ref<DriveController>(drive);
    m_playerInput = Ref<engine::PlayerDriveInput>(car.getComponent<engine::PlayerDriveInput>());
    m_body = Ref<engine::Rigidbody>(car.getComponent<engine::Rigidbody>());
    m_physics = engine().service<engine::PhysicsWorld>();
    m_route = Ref<AutopilotRoute>(route);
    m_plan = std::make_unique<RoutePlan>(route->points, braking);
    RoutePlan::Fix start = m_plan->locate(car.transform().position(), 0, route->points.size());
    m_segment = start.segment;
    m_distance = m_bestDistance = start.distance;
    return true;
}

void Autopilot::release() {
    if (DriveController* d = m_drive.get(); d && d->driverControl) {
        d->throttleInput = 0;
        d->steerInput = 0;
        d->brakeInput = 0;  // the player's input never writes the brake
        d->handbrakeInput = false;
    }
    if (auto* p = m_playerInput.get()) p->setEnabled(true);
    m_driving = false;
}

void Autopilot::onDisable() {
    if (m_driving) release();
}

void Autopilot::onPhysicsStep() {
    auto* wanted = engine().service<AutopilotSwitch>();
    if (!wanted || !wanted->on) {
        if (m_driving) release();
        return;
    }
    if (!bind()) return;
    DriveController& drive = *m_drive;
    // Something else has taken the wheel (the finish brakes the car on its own); the end point
    // may still be ahead.
    if (!drive.driverControl) {
        if (m_driving) watchProgress(drive);
        return;
    }
    // A player can only drive once the countdown has shown the controls.
    if (auto* level = getComponent<HudCameraScript>();
        level && level->controls && !level->controls->activeInHierarchy())
        return;
    if (!m_driving) {
        m_driving = true;
        if (auto* p = m_playerInput.get()) p->setEnabled(false);
    }
    watchProgress(drive);
    steerAndPace(drive, time().deltaTime);
}

bool Autopilot::passed(const engine::Transform& gate, Vec3 position) {
    Vec3 local = gate.inverseTransformPoint(position);
    return local.z >= 0 && local.z < 10 && std::abs(local.x) < 15 && std::abs(local.y) < 10;
}

void Autopilot::watchProgress(DriveController& drive) {
    auto* level = getComponent<HudCameraScript>();
    if (!level || m_reachedEnd) return;
    const LevelInfo* active = level->activeLevel();
    if (!active) return;
    const LevelInfo& info = *active;
    Vec3 position = drive.transform().position();
    while (m_checkpoints < static_cast<int>(info.checkPoints.size())) {
        const auto& gate = info.checkPoints[static_cast<std::size_t>(m_checkpoints)];
        if (!gate || !passed(*gate, position)) break;
        ++m_checkpoints;
    }
    if (m_checkpoints == static_cast<int>(info.checkPoints.size()) && info.EndPoint &&
        passed(*info.EndPoint, position)) {
        m_reachedEnd = true;
        char line[96];
        std::snprintf(line, sizeof line, "Autopilot reached the end point with %.1f s left",
                      level->mytime);
        log().write(line);
    }
}

void Autopilot::steerAndPace(DriveController& drive, float dt) {
    const engine::Transform& body = drive.transform();
    const Vec3 position = body.position();
    const engine::Quat rotation = body.rotation();
    const float speed = drive.forwardSpeed();

    RoutePlan::Fix fix = m_plan->locate(position, m_segment);
    m_segment = fix.segment;
    m_distance = fix.distance;
    if (m_distance > m_bestDistance + kProgressMetres) {
        m_bestDistance = m_distance;
        m_backOuts = 0;
    }

    // Pure pursuit: the arc through the point ahead, turned into a wheel angle and then into a
    // share of the steering the controller allows at this speed.
    float ahead = std::clamp(lookAheadSeconds * std::abs(speed), minLookAhead, maxLookAhead);
    Vec3 aim = glm::inverse(rotation) * (m_plan->pointAt(m_distance + ahead) - position);
    float reach2 = std::max(aim.x * aim.x + aim.z * aim.z, 1.0f);
    float curvature = 2 * aim.x / reach2;
    if (aim.z < 0)
        curvature = aim.x >= 0 ? 1.0f : -1.0f;  // the line is behind: turn hard towards it
    float wheel = glm::degrees(std::atan(drive.body().wheelbase * curvature));
    float steer = std::clamp(wheel / std::max(drive.steerLimit(speed), 1.0f), -1.0f, 1.0f);

    float wanted = m_plan->speedAt(m_distance + std::max(speed, 0.0f) * kSpeedLead);
    wanted = std::min(wanted, std::sqrt(kLateralGrip / std::max(std::abs(curvature), 1e-3f)));
    float traffic = std::numeric_limits<float>::infinity();
    if (m_physics && m_body) traffic = speedForTrafficAhead(*m_physics, *m_body, speed, braking);
    wanted = std::min(wanted, traffic);
    // Nose to nose with a waypoint vehicle that waits for the car in turn: back off, and both
    // go on.
    m_blockedFor = traffic < 3 && std::abs(speed) < 0.5f ? m_blockedFor + dt : 0;
    if (m_blockedFor > kBlockedSeconds) {
        m_blockedFor = 0;
        m_reverseLeft = kBackOffSeconds;
    }
    if (m_reachedEnd) wanted = 0;

    if (recover(drive, dt, wanted)) return;

    // One pedal from a PI controller: a lasting shortfall (drag at cruise) or surplus (a long
    // descent) is taken up by the slowly built share.
    float error = wanted - speed;
    m_integral =
        std::clamp(m_integral + kIntegralGain * error * dt, -kIntegralLimit, kIntegralLimit);
    float pedal = speedGain * error + m_integral;
    float throttle = 0, brake = 0;
    if (m_reachedEnd)
        brake = 1;
    else if (pedal > 0)
        throttle = std::min(pedal, 1.0f);
    else if (error < -kCoastBand)
        brake = std::min(-pedal * kBrakeShare, 1.0f);
    if (drive.wheelsOnGround() == 0) brake = 0;  // locked wheels would skid on landing
    drive.throttleInput = throttle;
    drive.steerInput = steer;
    drive.brakeInput = brake;
    drive.handbrakeInput = false;
}

bool Autopilot::recover(DriveController& drive, float dt, float wanted) {
    const engine::Transform& body = drive.transform();
    const float speed = drive.forwardSpeed();
    Vec3 up = body.rotation() * Vec3(0, 1, 0);
    m_flippedFor = up.y < 0.4f ? m_flippedFor + dt : 0;
    if (m_flippedFor > flippedSeconds) {
        drive.ResetUpright();
        log().write("Autopilot stood the car up");
        ++m_resets;
        m_flippedFor = m_slowFor = m_reverseLeft = 0;
        return true;
    }
    if (m_reverseLeft > 0) {
        m_reverseLeft -= dt;
        // Backing out with the wheels turned away from the line points the nose back at it.
        Vec3 aim = glm::inverse(body.rotation()) *
                   (m_plan->pointAt(m_distance + minLookAhead) - body.position());
        drive.throttleInput = -1;
        drive.steerInput = aim.x > 0 ? -1.0f : 1.0f;
        drive.brakeInput = 0;
        return true;
    }
    bool stalled = std::abs(speed) < 1.0f && wanted > 3 && !m_reachedEnd;
    m_slowFor = stalled ? m_slowFor + dt : 0;
    if (m_slowFor <= stuckSeconds) return false;
    m_slowFor = 0;
    if (m_backOuts++ < 2) {
        m_reverseLeft = kBackOutSeconds;
        ++m_backOutsTotal;
    } else {
        drive.ResetUpright();
        log().write("Autopilot stood the car up");
        ++m_resets;
        m_backOuts = 0;
    }
    return true;
}

}  // namespace game
