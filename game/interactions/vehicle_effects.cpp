#include "game/interactions/vehicle_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/interactions/collision_layers.h"
#include "platform/core/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/skid_marks.h"
#include "platform/vehicle/drive_controller.h"

namespace game {

namespace {
constexpr int kWheels = 4;
constexpr float kLandingAir = 0.3f;      // seconds in the air after which a landing throws dust
constexpr float kHandbrakeSlide = 0.7f;  // the slide the handbrake makes at speed
constexpr float kHandbrakeSpeed = 8;     // m/s from which the locked rear wheels mark the road
constexpr float kDustFrom = 1;           // m/s off the deck from which wheels throw dust
constexpr float kGroundLook = 2.5f;      // metres below the body's centre the ground is looked for
constexpr float kHardestHit = 25;        // m/s closing at which a hit throws the most sparks
constexpr float kHardestScrape = 18;     // m/s sliding at which a scrape throws its most sparks
constexpr float kScrapeShare = 0.7f;     // of a head-on hit's sparks, the most a scrape throws
constexpr int kFewestSparks = 10;
constexpr int kMostSparks = 80;
constexpr int kLandingPuff = 14;  // dust particles of the hardest landing
// Of the car's velocity the sparks keep: scraped off what the car touches, they mostly stay
// behind, where the chase camera sees them.
constexpr float kSparksCarried = 0.15f;
constexpr float kSparksThrown = 3;    // m/s off the surface, along its normal
constexpr float kSparksClear = 0.2f;  // metres off the surface they are born
}  // namespace

void VehicleEffects::describe(ComponentTable<VehicleEffects>& t) {
    t.field("smoke", &VehicleEffects::smoke);
    t.field("dust", &VehicleEffects::dust);
    t.field("sparks", &VehicleEffects::sparks);
    t.field("boost", &VehicleEffects::boost);
    t.field("burst", &VehicleEffects::burst);
    t.field("sparkle", &VehicleEffects::sparkle);
    t.field("skidMarks", &VehicleEffects::skidMarks);
    t.field("smokeSlip", &VehicleEffects::smokeSlip);
    t.field("fullSmokeSlip", &VehicleEffects::fullSmokeSlip);
    t.field("dustSpeed", &VehicleEffects::dustSpeed);
    t.field("landingDust", &VehicleEffects::landingDust);
    t.field("sparkSpeed", &VehicleEffects::sparkSpeed);
    t.field("scrapeSpeed", &VehicleEffects::scrapeSpeed);
    t.field("boostSeconds", &VehicleEffects::boostSeconds);
    t.field("burstCount", &VehicleEffects::burstCount);
    t.field("sparkleCount", &VehicleEffects::sparkleCount);
}

void VehicleEffects::onUpdate() {
    const float dt = time().deltaTime;
    if (boost) {
        m_boostLeft = std::max(0.0f, m_boostLeft - dt);
        boost->emitting = m_boostLeft > 0;
        boost->setIntensity(boostSeconds > 0 ? std::sqrt(m_boostLeft / boostSeconds) : 0);
    }
    const auto* drive = getComponent<DriveController>();
    const auto* body = getComponent<Rigidbody>();
    if (!drive || !body) return;
    followSlide(*drive, slide(*drive, *body));
    followGround(*drive, *body);
}

float VehicleEffects::slide(const DriveController& drive, const Rigidbody& body) const {
    if (drive.wheelsOnGround() < 2) return 0;
    const float sideways = std::fabs(glm::dot(body.velocity(), transform().right()));
    float level = shareOfRange(sideways, smokeSlip, fullSmokeSlip);
    if (drive.driverControl && drive.handbrakeInput &&
        std::fabs(drive.forwardSpeed()) >= kHandbrakeSpeed)
        level = std::max(level, kHandbrakeSlide);
    return level;
}

void VehicleEffects::followSlide(const DriveController& drive, float level) {
    if (smoke) {
        smoke->emitting = level > 0;
        smoke->setIntensity(level);
    }
    if (!skidMarks) return;
    for (int i = 0; i < kWheels; ++i) {
        const WheelContact contact = drive.wheelContact(i);
        if (level > 0 && contact.touching) {
            skidMarks->extend(i, contact.point, contact.normal, level);
        } else {
            skidMarks->lift(i);
        }
    }
}

bool VehicleEffects::offTheDeck(const Rigidbody& body) const {
    auto* world = engine().service<PhysicsWorld>();
    if (!world) return false;
    const std::uint32_t mask = kDefaultRaycastLayers & ~(1u << kVehicleLayer);
    RaycastHit hit;
    const Vec3 centre = body.transform().position() + transform().up() * 0.5f;
    if (!world->raycast(centre, -transform().up(), kGroundLook, hit, mask)) return false;
    return !hit.object || !hit.object->compareTag("Concrete");
}

void VehicleEffects::followGround(const DriveController& drive, const Rigidbody& body) {
    const bool down = drive.wheelsOnGround() > 0;
    const float speed = glm::length(body.velocity());
    if (dust) {
        const bool dirt = down && speed >= kDustFrom && offTheDeck(body);
        dust->emitting = dirt;
        dust->setIntensity(dirt ? shareOfRange(speed, 0, dustSpeed) : 0);
    }
    if (!down) {
        m_airborne += time().deltaTime;
        m_fallSpeed = std::max(0.0f, -body.velocity().y);
        return;
    }
    if (m_airborne >= kLandingAir && m_fallSpeed >= landingDust && dust) {
        const float hard = shareOfRange(m_fallSpeed, landingDust, kHardestHit);
        const int count = 4 + static_cast<int>(std::lround(hard * (kLandingPuff - 4)));
        for (int i = 0; i < kWheels; ++i) {
            const WheelContact contact = drive.wheelContact(i);
            if (contact.touching) dust->emitAt(contact.point, count / 2 + 1);
        }
    }
    m_airborne = 0;
}

void VehicleEffects::onCollisionEnter(const Collision& collision) {
    if (!sparks || collision.contacts.empty()) return;
    const ContactPoint& contact = collision.contacts.front();
    const float closing = std::fabs(glm::dot(collision.relativeVelocity, contact.normal));
    const float sliding =
        glm::length(collision.relativeVelocity -
                    contact.normal * glm::dot(collision.relativeVelocity, contact.normal));
    if (closing < sparkSpeed && sliding < scrapeSpeed) return;
    const float strength =
        std::max(shareOfRange(closing, sparkSpeed, kHardestHit),
                 kScrapeShare * shareOfRange(sliding, scrapeSpeed, kHardestScrape));
    const int count =
        kFewestSparks + static_cast<int>(std::lround(strength * (kMostSparks - kFewestSparks)));
    const auto* body = getComponent<Rigidbody>();
    // Born just off the surface and thrown clear of it: inside the wall they would be hidden.
    const Vec3 carried =
        (body ? body->velocity() * kSparksCarried : Vec3(0)) + contact.normal * kSparksThrown;
    sparks->emitAt(contact.point + contact.normal * kSparksClear, count, carried);
}

void VehicleEffects::onTriggerEnter(GameObject& other) {
    const std::string tag = other.tag();
    if (tag == "Force") m_boostLeft = boostSeconds;
    if (tag == "Finish" && !m_finished && burst) {
        m_finished = true;
        burst->emit(burstCount);
    }
    if (tag == "Coin" && sparkle) {
        std::erase_if(m_coinsTaken, [](const Ref<GameObject>& c) { return !c; });
        // A coin on its way to the counter is still a trigger: it sparkles once.
        for (const Ref<GameObject>& c : m_coinsTaken)
            if (c.get() == &other) return;
        m_coinsTaken.push_back(other.ref());
        sparkle->emitAt(other.transform().position(), sparkleCount);
    }
}

}  // namespace game
