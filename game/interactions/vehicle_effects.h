#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class DriveController;
class ParticleEmitter;
class Rigidbody;
class SkidMarks;
}  // namespace engine

namespace game {

using namespace engine;

// What the driven vehicle throws about, from the signals its sound follows: tyre smoke and
// skid marks while it slides, dust while its wheels are off the deck and when it lands, sparks
// when its body scrapes or hits something, a trail behind it after a force pad, a burst at the
// finish and a sparkle where it takes a coin. The emitters are the car's children and game
// code only drives them: rates, bursts and where. With the effects off in the render settings
// the emitters make nothing.
class VehicleEffects : public Component {
  public:
    Ref<engine::ParticleEmitter> smoke;    // at the rear axle, spread across it
    Ref<engine::ParticleEmitter> dust;     // the same place
    Ref<engine::ParticleEmitter> sparks;   // bursts where the body touches
    Ref<engine::ParticleEmitter> boost;    // at the tail
    Ref<engine::ParticleEmitter> burst;    // over the roof
    Ref<engine::ParticleEmitter> sparkle;  // bursts where a coin was
    Ref<engine::SkidMarks> skidMarks;

    float smokeSlip = 3;        // m/s sideways where the tyres start to smoke and mark
    float fullSmokeSlip = 9;    // m/s sideways where they smoke their thickest
    float dustSpeed = 12;       // m/s off the deck at which the dust is at its thickest
    float landingDust = 4;      // m/s falling from which a landing throws up dust
    float sparkSpeed = 3;       // m/s closing from which a hit throws sparks
    float scrapeSpeed = 6;      // m/s sliding along a surface from which a touch throws sparks
    float boostSeconds = 1.2f;  // how long the trail runs after a pad
    std::int32_t burstCount = 90;
    std::int32_t sparkleCount = 20;

    static void describe(ComponentTable<VehicleEffects>& t);

    void onUpdate() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(GameObject& other) override;

  private:
    // The slide as a share from none to the thickest smoke: sideways speed with two wheels
    // down, or the handbrake at speed.
    float slide(const DriveController& drive, const Rigidbody& body) const;
    void followSlide(const DriveController& drive, float level);
    void followGround(const DriveController& drive, const Rigidbody& body);
    // True when what is under the car is something other than the deck.
    bool offTheDeck(const Rigidbody& body) const;

    float m_boostLeft = 0;  // seconds of game time the trail still runs
    float m_airborne = 0;   // seconds of game time with no wheel down
    float m_fallSpeed = 0;  // m/s downwards, the last frame in the air
    bool m_finished = false;
    std::vector<Ref<GameObject>> m_coinsTaken;
};

}  // namespace game
