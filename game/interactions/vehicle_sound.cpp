#include "game/interactions/vehicle_sound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/collision.h"
#include "platform/core/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/drive_controller.h"

namespace game {

namespace {
constexpr float kLandingAir = 0.3f;   // seconds in the air after which touching down thumps
constexpr float kKnockPause = 0.25f;  // seconds: one bang per hit, not one per contact
constexpr float kHardestHit = 25;     // m/s closing at which a crash is at its loudest
constexpr float kQuietestKnock = 0.2f;
constexpr float kScreechVolume = 0.7f;
// Above this share of the contact normal pointing up, the body met the ground: a landing
// knock, however fast, thumps rather than crashes.
constexpr float kGroundNormal = 0.7f;
// How the engine's loudness is made up: mostly the revs, the rest the throttle held down.
constexpr float kRevsLoudness = 0.6f;
constexpr float kThrottleLoudness = 0.4f;
}  // namespace

void VehicleSound::describe(ComponentTable<VehicleSound>& t) {
    t.field("engineNote", &VehicleSound::engineNote);
    t.field("tyres", &VehicleSound::tyres);
    t.field("landClip", &VehicleSound::landClip);
    t.field("crashClip", &VehicleSound::crashClip);
    t.field("padClip", &VehicleSound::padClip);
    t.field("idlePitch", &VehicleSound::idlePitch);
    t.field("topPitch", &VehicleSound::topPitch);
    t.field("idleVolume", &VehicleSound::idleVolume);
    t.field("fullVolume", &VehicleSound::fullVolume);
    t.field("screechSlip", &VehicleSound::screechSlip);
    t.field("fullScreechSlip", &VehicleSound::fullScreechSlip);
    t.field("thumpSpeed", &VehicleSound::thumpSpeed);
    t.field("crashSpeed", &VehicleSound::crashSpeed);
}

void VehicleSound::onStart() {
    if (engineNote) engineNote->pitch = enginePitch(0);
}

void VehicleSound::onUpdate() {
    m_sinceKnock += time().deltaTime;
    const auto* drive = getComponent<DriveController>();
    const auto* body = getComponent<Rigidbody>();
    if (!drive || !body) return;
    followEngine(*drive);
    followTyres(*drive, *body);
    followLanding(*drive, *body);
}

void VehicleSound::followEngine(const DriveController& drive) {
    if (!engineNote) return;
    const EngineRevs revs = drive.engineRevs();
    const float throttle = drive.driverControl ? std::fabs(drive.throttleInput) : 0.0f;
    engineNote->pitch = enginePitch(revs.revs);
    const float load = std::min(1.0f, kRevsLoudness * revs.revs + kThrottleLoudness * throttle);
    engineNote->volume = idleVolume + (fullVolume - idleVolume) * load;
}

void VehicleSound::followTyres(const DriveController& drive, const Rigidbody& body) {
    if (!tyres) return;
    const float sideways = std::fabs(glm::dot(body.velocity(), transform().right()));
    const float level = drive.wheelsOnGround() >= 2
                            ? engine::shareOfRange(sideways, screechSlip, fullScreechSlip)
                            : 0.0f;
    if (level > 0) {
        tyres->volume = kScreechVolume * level;
        if (!tyres->isPlaying()) tyres->play();
    } else if (tyres->isPlaying()) {
        tyres->stop();
    }
}

void VehicleSound::followLanding(const DriveController& drive, const Rigidbody& body) {
    if (drive.wheelsOnGround() == 0) {
        m_airborne += time().deltaTime;
        m_fallSpeed = std::max(0.0f, -body.velocity().y);
        return;
    }
    if (m_airborne >= kLandingAir) knock(m_fallSpeed, Knock::Landing);
    m_airborne = 0;
}

void VehicleSound::knock(float speed, Knock kind) {
    if (speed < thumpSpeed || m_sinceKnock < kKnockPause) return;
    auto* source = getComponent<AudioSource>();
    if (!source) return;
    m_sinceKnock = 0;
    const float loudness =
        std::max(kQuietestKnock, engine::shareOfRange(speed, thumpSpeed, kHardestHit));
    const bool crash = kind == Knock::Hit && speed >= crashSpeed;
    source->playOneShot(crash ? crashClip : landClip, loudness);
}

void VehicleSound::onCollisionEnter(const Collision& collision) {
    Vec3 normal = collision.contacts.empty() ? Vec3(0, 0, 0) : collision.contacts.front().normal;
    const float closing = collision.contacts.empty()
                              ? glm::length(collision.relativeVelocity)
                              : std::fabs(glm::dot(collision.relativeVelocity, normal));
    // The body meeting the deck from above is a landing, however hard: it thumps.
    knock(closing, std::fabs(normal.y) > kGroundNormal ? Knock::Landing : Knock::Hit);
}

void VehicleSound::onTriggerEnter(GameObject& other) {
    if (other.tag() != "Force") return;
    if (auto* source = getComponent<AudioSource>()) source->playOneShot(padClip);
}

}  // namespace game
