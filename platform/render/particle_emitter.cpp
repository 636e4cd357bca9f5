/*
 * Runs a particle's whole life: birth at a random offset and heading, motion under gravity and
 * drag, and removal at its lifetime. onUpdate() feeds the frame time to simulate(), which moves
 * the living before it spawns new ones by rate; bursts skip the rate and go straight to spawn().
 * Both ways share the maxParticles cap and one random sequence. Enabling and disabling adds the
 * emitter to and removes it from the renderer's effect list, when there is a renderer.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/render.h"

namespace engine {

namespace {
// A frame's spawning never makes more than this many particles at once: a hitch of a second
// would otherwise pour a second's worth into one spot.
constexpr float kMostOwed = 32;

Color mixColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleEmitter::describe(ComponentTable<ParticleEmitter>& t) {
    t.field("emitting", &ParticleEmitter::emitting);
    t.field("rate", &ParticleEmitter::rate);
    t.field("lifetime", &ParticleEmitter::lifetime);
    t.field("lifetimeSpread", &ParticleEmitter::lifetimeSpread);
    t.field("speed", &ParticleEmitter::speed);
    t.field("speedSpread", &ParticleEmitter::speedSpread);
    t.field("direction", &ParticleEmitter::direction);
    t.field("spread", &ParticleEmitter::spread);
    t.field("extent", &ParticleEmitter::extent);
    t.field("gravity", &ParticleEmitter::gravity);
    t.field("drag", &ParticleEmitter::drag);
    t.field("startSize", &ParticleEmitter::startSize);
    t.field("endSize", &ParticleEmitter::endSize);
    t.field("startColor", &ParticleEmitter::startColor);
    t.field("endColor", &ParticleEmitter::endColor);
    t.field("additive", &ParticleEmitter::additive);
    t.field("maxParticles", &ParticleEmitter::maxParticles);
}

void ParticleEmitter::setIntensity(float intensity) {
    m_intensity = std::clamp(intensity, 0.0f, 1.0f);
}

// Without a Render service, as in a headless run, effects count as on, so the simulation still
// works there.
bool ParticleEmitter::effectsOn() const {
    Render* render = engine().service<Render>();
    return !render || render->settings().effects;
}

// The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1. The state must
// never become 0, since the shifts would then yield 0 for good.
float ParticleEmitter::random01() {
    // xorshift32: cheap, and the same sequence every run, so tests and replays agree.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return static_cast<float>(m_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::spawn(Vec3 position, Vec3 carried) {
    if (static_cast<std::int32_t>(m_particles.size()) >= maxParticles) return;
    const Transform& t = transform();
    // Braces evaluate their items left to right, which fixes the axis each draw goes to; changing
    // the order or number of draws changes every later particle.
    Vec3 offset{(random01() * 2 - 1) * extent.x, (random01() * 2 - 1) * extent.y,
                (random01() * 2 - 1) * extent.z};
    Vec3 along = glm::length(direction) > 0 ? glm::normalize(direction) : Vec3(0, 1, 0);
    Vec3 any{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
    if (glm::length(any) > 1e-3f) any = glm::normalize(any);
    // Blends from the set direction to a random one. Near spread 0.5 two opposite directions can
    // cancel to almost nothing, and the next line then falls back to `along`.
    Vec3 way = along + (any - along) * std::clamp(spread, 0.0f, 1.0f);
    way = glm::length(way) > 1e-3f ? glm::normalize(way) : along;
    Particle p;
    p.position = position + t.transformDirection(offset);
    p.velocity = t.transformDirection(way) * speed * (1 - speedSpread * random01()) + carried;
    // With lifetime 1 and spread 0.3 a particle lives between 0.7 and 1 second. The floor keeps
    // the age-by-lifetime division in the particle batch away from zero.
    p.lifetime = std::max(1e-3f, lifetime * (1 - lifetimeSpread * random01()));
    m_particles.push_back(p);
}

void ParticleEmitter::emit(int count) { emitAt(transform().position(), count); }

void ParticleEmitter::emitAt(Vec3 position, int count, Vec3 carried) {
    if (!effectsOn()) return;
    for (int i = 0; i < count; ++i) spawn(position, carried);
}

void ParticleEmitter::simulate(float dt) {
    if (!effectsOn()) {
        m_particles.clear();
        m_owed = 0;
        return;
    }
    // Drag 0.5 over 0.1 s keeps 0.95 of the velocity. The floor at 0 makes a long frame or heavy
    // drag stop a particle instead of throwing it backwards.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    const Vec3 now = transform().position();
    // The first step after enabling has no earlier position to trust, so it spawns on the spot
    // rather than along a line from where the object used to be.
    const Vec3 from = m_placed ? m_lastPosition : now;
    // Recorded before the emitting test, so an emitter that moves while switched off does not
    // start with a trail across the gap.
    m_lastPosition = now;
    m_placed = true;
    if (!emitting || m_intensity <= 0) {
        m_owed = 0;
        return;
    }
    m_owed = std::min(kMostOwed, m_owed + rate * m_intensity * dt);
    // Whole particles spawn now and the fraction waits: at rate 20 and 0.08 s a frame, 1.6 is
    // owed, 1 spawns and 0.6 carries over, so the next frame owes 2.2 and spawns 2.
    const int due = static_cast<int>(m_owed);
    m_owed -= static_cast<float>(due);
    // Four due land at 1/4, 1/2, 3/4 and the end of the path; the start is left out because the
    // previous frame's last one was born there.
    for (int i = 0; i < due; ++i)
        spawn(from + (now - from) * (static_cast<float>(i + 1) / static_cast<float>(due)), Vec3(0));
}

Color ParticleEmitter::colorAt(float life) const {
    return mixColor(startColor, endColor, std::clamp(life, 0.0f, 1.0f));
}

float ParticleEmitter::sizeAt(float life) const {
    return startSize + (endSize - startSize) * std::clamp(life, 0.0f, 1.0f);
}

void ParticleEmitter::onEnable() {
    m_placed = false;
    if (Render* render = engine().service<Render>()) render->effects().add(*this);
}

void ParticleEmitter::onDisable() {
    clear();
    if (Render* render = engine().service<Render>()) render->effects().remove(*this);
}

void ParticleEmitter::onUpdate() { simulate(time().deltaTime); }

}  // namespace engine
