#pragma once

#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class AudioSource;
class DriveController;
class Rigidbody;
}  // namespace engine

namespace game {

using namespace engine;

// What the driven vehicle sounds like. `engineNote` loops the engine, its pitch and loudness
// following the revs through the gears; `tyres` loops the screech as loud as the car slides;
// landings thump, crashes bang by how hard they hit and force pads whoosh, as one-shots on the
// object's own AudioSource. Every sound comes from the car's sources, so a hidden car is silent.
class VehicleSound : public Component {
  public:
    Ref<engine::AudioSource> engineNote;  // its own clip is the looping engine
    Ref<engine::AudioSource> tyres;       // its own clip is the looping screech
    AudioClip landClip;                   // thumps: landings and light knocks
    AudioClip crashClip;                  // a hard hit
    AudioClip padClip;                    // a force pad's whoosh

    float idlePitch = 0.6f;  // the engine note at standstill
    float topPitch = 1.7f;   // at the top of a gear
    float idleVolume = 0.3f;
    float fullVolume = 0.75f;   // at the top of a gear with the throttle down
    float screechSlip = 3;      // m/s sideways where the tyres start to screech
    float fullScreechSlip = 9;  // m/s sideways where they are at their loudest
    float thumpSpeed = 2.5f;    // m/s closing (or falling) below which a touch makes no sound
    float crashSpeed = 9;       // m/s closing from which a knock is a crash

    static void describe(ComponentTable<VehicleSound>& t);

    // The engine note's pitch for revs from 0 (idle) to 1 (the top of a gear).
    float enginePitch(float revs) const { return idlePitch + (topPitch - idlePitch) * revs; }

    void onStart() override;
    void onUpdate() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(GameObject& other) override;

  private:
    void followEngine(const DriveController& drive);
    void followTyres(const DriveController& drive, const Rigidbody& body);
    void followLanding(const DriveController& drive, const Rigidbody& body);
    enum class Knock { Landing, Hit };
    // A thump, or a crash for a hard hit, as loud as `speed` (m/s closing) makes it.
    void knock(float speed, Knock kind);

    float m_airborne = 0;    // seconds of game time with no wheel on the ground
    float m_fallSpeed = 0;   // m/s downwards, the last frame in the air
    float m_sinceKnock = 1;  // seconds since the last thump or crash
};

}  // namespace game
