/*
 * Builds a car's particle emitters and skid marks as JSON and adds them to the car object it is
 * handed. Each emitter starts as a set of look constants, which one shared helper turns into an
 * object, and its position comes from the body's measurements. The component added last finds
 * these children by path, so the child names, the keys they are derived from and the car path
 * passed in have to agree. The result goes straight into the caller's JSON; nothing is returned.
 */
#include "tools/levelgen/effects_builder.h"

#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

using engine::Color;
using engine::Vec3;

// What an emitter's look is made of, by name.
struct Look {
    float rate = 0;  // per second while emitting; 0 for bursts only
    float lifetime = 1;
    float speed = 1;
    Vec3 direction{0, 1, 0};
    float spread = 0.3f;
    float gravity = 0;
    float drag = 0;
    float startSize = 0.3f, endSize = 0.6f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    bool additive = false;
    int maxParticles = 64;
    Vec3 extent{0, 0, 0};
};

// Turns one look into an object with a single ParticleEmitter. Rate, extent, gravity, drag and
// additive are written only when they are set (a rate above zero, the others not zero or false);
// the remaining values are written even where they equal the defaults in Look.
Json emitter(const std::string& name, Vec3 position, const Look& l) {
    Json o = object(name);
    place(o, position);
    Json e = component("ParticleEmitter");
    if (l.rate > 0) e["rate"] = rounded(l.rate);
    e["lifetime"] = rounded(l.lifetime);
    e["speed"] = rounded(l.speed);
    e["direction"] = vec(l.direction);
    e["spread"] = rounded(l.spread);
    if (l.extent != Vec3(0)) e["extent"] = vec(l.extent);
    if (l.gravity != 0) e["gravity"] = rounded(l.gravity);
    if (l.drag != 0) e["drag"] = rounded(l.drag);
    e["startSize"] = rounded(l.startSize);
    e["endSize"] = rounded(l.endSize);
    e["startColor"] = color(l.startColor);
    e["endColor"] = color(l.endColor);
    if (l.additive) e["additive"] = true;
    e["maxParticles"] = l.maxParticles;
    addComponent(o, std::move(e));
    return o;
}

}  // namespace

// A value that a look leaves out falls back to its default in Look, and the named initialisers
// must follow Look's member order to compile, so extent comes last. carPath must be the scene path
// of car itself, because the links at the end are built from it.
void addEffects(Json& car, const engine::VehicleProfile& profile, const std::string& carPath) {
    const engine::VehicleBody& b = profile.body;
    // Smoke and dust start at the rear axle, high enough that their big sprites do not sink
    // into the deck (the depth test would cut them off flat).
    const Vec3 rearAxle{0, 0.4f, -0.5f * b.wheelbase};
    // A track of 1.6 gives extents of 0.8, 0.05 and 0.15: wide along the axle, thin in the other
    // two directions.
    const Vec3 axleSpan{0.5f * b.track, 0.05f, 0.15f};
    // Sizes stay small and counts capped: every blended layer is paid for in pixels. The
    // finish's confetti covers rather than glows, so it shows against a bright sky too.
    const Look smoke{.rate = 50,
                     .lifetime = 1.6f,
                     .speed = 0.8f,
                     .spread = 0.6f,
                     .gravity = -0.6f,
                     .drag = 1,
                     .startSize = 0.5f,
                     .endSize = 2.0f,
                     .startColor = {0.86f, 0.86f, 0.86f, 0.5f},
                     .endColor = {0.75f, 0.75f, 0.75f, 0},
                     .maxParticles = 110,
                     .extent = axleSpan};
    // The direction leans backwards, the car's rear being at negative z. At 45 a second with a
    // lifetime of 1.4, about 63 particles live at once, under the cap of 90; smoke has about 80
    // under its 110. Check the cap when raising a rate or a lifetime.
    const Look dust{.rate = 45,
                    .lifetime = 1.4f,
                    .speed = 1.5f,
                    .direction = {0, 1, -0.6f},
                    .spread = 0.5f,
                    .gravity = 0.4f,
                    .drag = 1.2f,
                    .startSize = 0.4f,
                    .endSize = 2.0f,
                    .startColor = {0.72f, 0.62f, 0.46f, 0.5f},
                    .endColor = {0.7f, 0.6f, 0.45f, 0},
                    .maxParticles = 90,
                    .extent = axleSpan};
    // No rate is given, so the helper writes none; burst and sparkle below do the same.
    const Look sparks{.lifetime = 0.8f,
                      .speed = 9,
                      .spread = 0.6f,
                      .gravity = 9.81f,
                      .drag = 0.5f,
                      .startSize = 0.4f,
                      .endSize = 0.1f,
                      .startColor = {1, 0.95f, 0.6f, 1},
                      .endColor = {1, 0.4f, 0.05f, 0.3f},
                      .additive = true,
                      .maxParticles = 200};
    // About 54 particles live at once (90 times 0.6), under the cap of 80.
    const Look boost{.rate = 90,
                     .lifetime = 0.6f,
                     .speed = 1,
                     .direction = {0, 0, -1},
                     .spread = 0.25f,
                     .drag = 0.5f,
                     .startSize = 0.55f,
                     .endSize = 0.15f,
                     .startColor = {0.45f, 0.8f, 1, 0.9f},
                     .endColor = {0.2f, 0.3f, 1, 0},
                     .additive = true,
                     .maxParticles = 80,
                     .extent = {0.3f * b.width, 0.08f, 0}};
    const Look burst{.lifetime = 3,
                     .speed = 7,
                     .spread = 0.75f,
                     .gravity = 4,
                     .drag = 0.8f,
                     .startSize = 0.45f,
                     .endSize = 0.3f,
                     .startColor = {1, 0.8f, 0.1f, 1},
                     .endColor = {0.9f, 0.1f, 0.6f, 0.3f},

                     .maxParticles = 120};
    const Look sparkle{.lifetime = 0.7f,
                       .speed = 2.5f,
                       .spread = 1,
                       .drag = 2,
                       .startSize = 0.35f,
                       .endSize = 0.05f,
                       .startColor = {1, 0.85f, 0.25f, 1},
                       .endColor = {1, 0.8f, 0.2f, 0},
                       .additive = true,
                       .maxParticles = 64};
    // With a clearance of 0.2, a body of 0.6 and a cabin of 0.5 the roof is at 1.3, and the burst
    // starts at 1.9, just above it.
    const float roof = b.groundClearance + b.height + b.cabinHeight;
    addChild(car, emitter("Smoke", rearAxle, smoke));
    addChild(car, emitter("Dust", rearAxle, dust));
    addChild(car, emitter("Sparks", {0, 0, 0}, sparks));
    addChild(car,
             emitter("Boost", {0, b.groundClearance + 0.4f * b.height, -0.5f * b.length}, boost));
    addChild(car, emitter("Burst", {0, roof + 0.6f, 0}, burst));
    addChild(car, emitter("Sparkle", {0, 0, 0}, sparkle));
    Json marks = object("SkidMarks");
    Json m = component("SkidMarks");
    m["width"] = rounded(b.wheelWidth);
    addComponent(marks, std::move(m));
    addChild(car, std::move(marks));

    Json effects = component("VehicleEffects");
    // The child's name is the key with its first letter raised: "smoke" gives "Smoke", then
    // carPath + "/Smoke". The arithmetic holds only for a first letter from a to z, and a new key
    // also needs an emitter added above under the matching name.
    for (const char* name : {"smoke", "dust", "sparks", "boost", "burst", "sparkle"}) {
        std::string child = name;
        child[0] = static_cast<char>(child[0] - 'a' + 'A');
        effects[name] = carPath + "/" + child;
    }
    effects["skidMarks"] = carPath + "/SkidMarks";
    addComponent(car, std::move(effects));
}

}  // namespace levelgen
