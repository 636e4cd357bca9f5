#include <cmath>

#include "tools/levelgen/night_lights_builder.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

constexpr float kStudSpacing = 12;       // metres along the deck between edge studs
constexpr float kStudInset = 0.35f;      // metres in from the deck's edge, clear of the rail
constexpr float kReflectorSpacing = 18;  // metres along a rail
const Vec3 kStud{0.14f, 0.04f, 0.7f};    // across, up, along

bool isDeck(PieceKind k) {
    return k == PieceKind::Road || k == PieceKind::Ramp || k == PieceKind::Bridge;
}

Json marker(const std::string& name, Vec3 at, const Quat& rotation, Vec3 size,
            const char* material) {
    Json o = decoration(name, at, size, material, nullptr, false);
    o["active"] = false;
    o["rotation"] = vec(eulerOf(rotation));
    return o;
}

// Distances along a piece of `length` where markers stand, `spacing` apart counted from the
// start of the whole run (`run` metres of this kind already laid before the piece), so that a
// bend cut into short boxes keeps the rhythm of the straight before it.
template <class F>
void alongPiece(float length, float spacing, float& run, F&& place) {
    float first = std::ceil(run / spacing) * spacing - run;
    for (float s = first; s < length; s += spacing) place(s - length * 0.5f);
    run += length;
}

}  // namespace

Json roadMarkers(const Track& track) {
    Json group = object("RoadMarkers");
    addComponent(group, component("NightLights"));
    float deckRun = 0, railRun = 0;
    int studs = 0, reflectors = 0;
    for (const Piece& p : track.pieces) {
        if (isDeck(p.kind)) {
            float x = p.size.x * 0.5f - kStudInset;
            alongPiece(p.size.z, kStudSpacing, deckRun, [&](float z) {
                for (float side : {-1.0f, 1.0f}) {
                    Vec3 local{side * x, p.size.y * 0.5f + kStud.y * 0.5f, z};
                    addChild(group,
                             marker("Stud" + std::to_string(++studs), p.center + p.rotation * local,
                                    p.rotation, kStud, "road_marker"));
                }
            });
        } else if (p.kind == PieceKind::Rail) {
            // A little wider than the rail, so it shows on the face towards the road whichever
            // side that is.
            Vec3 size{p.size.x + 0.06f, 0.12f, 0.3f};
            alongPiece(p.size.z, kReflectorSpacing, railRun, [&](float z) {
                Vec3 local{0, p.size.y * 0.5f - 0.15f, z};
                addChild(group,
                         marker("Reflector" + std::to_string(++reflectors),
                                p.center + p.rotation * local, p.rotation, size, "reflector"));
            });
        }
    }
    return group;
}

}  // namespace levelgen
