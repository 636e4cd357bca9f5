#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/math.h"

namespace engine {

// One live particle, in world space: what the emitter moves and the particle pass draws.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};  // m/s
    float age = 0;     // seconds of game time since birth
    float lifetime = 1;
};

// Spawns small camera-facing sprites from its object and moves them: smoke, dust, sparks, a
// boost's trail. While `emitting` it spawns `rate` particles a second (scaled by the intensity
// game code sets), spread over the path the object took in the frame so a fast car leaves a
// trail and not clumps; emit() and emitAt() give bursts. Particles stay where they are born,
// in the world, when the object moves on, and die at their lifetime. The simulation is plain
// C++ and runs headless; nothing spawns while the render settings have the effects off.
class ParticleEmitter : public Component {
  public:
    bool emitting = false;
    float rate = 20;              // particles per second of game time at full intensity
    float lifetime = 1;           // seconds of game time
    float lifetimeSpread = 0.3f;  // share of the lifetime a particle may live less
    float speed = 1;              // m/s at birth, along `direction`
    float speedSpread = 0.5f;     // share of `speed` a particle may be slower
    Vec3 direction{0, 1, 0};      // in the object's frame
    float spread = 0.3f;          // 0 keeps to `direction`, 1 goes any way
    Vec3 extent{0, 0, 0};         // half-size of the box, in the object's frame, births fill
    float gravity = 0;            // m/s² downwards; below zero rises (smoke)
    float drag = 0;               // share of the speed lost per second
    float startSize = 0.3f;       // metres across at birth
    float endSize = 0.6f;         // at death
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool additive = false;  // glows over what is behind (sparks) instead of covering it
    std::int32_t maxParticles = 64;

    static void describe(ComponentTable<ParticleEmitter>& t);

    // Scales the rate from 0 to 1 (a slide's strength, say).
    void setIntensity(float intensity);
    float intensity() const { return m_intensity; }

    // Bursts: `count` particles at the object's position, or at a world point, moving with
    // `carried` (m/s) besides their own speed.
    void emit(int count);
    void emitAt(Vec3 position, int count, Vec3 carried = Vec3(0));

    // Ages and moves the particles by `dt` seconds, drops the dead, then spawns by rate from
    // the object's previous position to its current one.
    void simulate(float dt);
    void clear() { m_particles.clear(); }

    const std::vector<Particle>& particles() const { return m_particles; }
    // Colour and size at a share of life from 0 (birth) to 1 (death).
    Color colorAt(float life) const;
    float sizeAt(float life) const;

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

  private:
    bool effectsOn() const;
    void spawn(Vec3 position, Vec3 carried);
    float random01();

    std::vector<Particle> m_particles;
    float m_intensity = 1;
    float m_owed = 0;  // particles due by rate, not yet spawned
    Vec3 m_lastPosition{0};
    bool m_placed = false;
    std::uint32_t m_random = 0x9e3779b9u;
};

}  // namespace engine
