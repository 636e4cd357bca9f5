#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/levelgen/night_lights_builder.h"
#include "tools/levelgen/track.h"

namespace levelgen {
namespace {

Vec3 at(const Json& o) {
    if (!o.contains("position")) return Vec3(0);
    const Json& p = o["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// Where `p` lies in a piece's box, in units of the box: x across, y up, z along, from -0.5 to
// 0.5 inside it.
Vec3 inPiece(const Piece& piece, Vec3 p) {
    return (glm::inverse(piece.rotation) * (p - piece.center)) / piece.size;
}

bool isDeck(PieceKind k) {
    return k == PieceKind::Road || k == PieceKind::Ramp || k == PieceKind::Bridge;
}

// Every stud sits on the top of a deck piece (a bend cut into short boxes, a ramp tilted
// up), inside its edge, and every reflector on a rail: none floats in the air, sinks into the
// deck or stands out over the void, and all wait hidden for the night.
TEST(RoadMarkers, StudsLieOnTheDeckInsideItsEdgesAndReflectorsOnTheRails) {
    TrackStyle style;
    style.width = 8;
    auto track = buildTrack(
        {"straight 60", "curve 90 30", "ramp 40 6", "straight 30", "bridge 40 4", "straight 30"},
        {0, 50, 0}, 0, style);
    ASSERT_TRUE(track) << track.error();
    Json group = roadMarkers(*track);
    ASSERT_EQ(group["components"][0]["type"], "NightLights");
    int studs = 0, reflectors = 0;
    for (const Json& m : group["children"]) {
        const std::string name = m["name"];
        SCOPED_TRACE(name);
        EXPECT_FALSE(m.value("active", true));
        const bool stud = name.starts_with("Stud");
        (stud ? studs : reflectors)++;
        bool placed = false;
        for (const Piece& p : track->pieces) {
            if (stud ? !isDeck(p.kind) : p.kind != PieceKind::Rail) continue;
            Vec3 local = inPiece(p, at(m));
            if (std::abs(local.z) > 0.5f + 1e-3f || std::abs(local.x) > 0.5f) continue;
            float metresAbove = (local.y - 0.5f) * p.size.y;
            if (stud && metresAbove > 0 && metresAbove < 0.05f &&
                (0.5f - std::abs(local.x)) * p.size.x > 0.2f)
                placed = true;
            if (!stud && std::abs(local.y) < 0.5f) placed = true;
        }
        EXPECT_TRUE(placed) << "at " << at(m).x << ", " << at(m).y << ", " << at(m).z;
    }
    // Both edges of some 270 m of deck, every 12 m; rails on both sides but not on the bridge.
    EXPECT_GT(studs, 40);
    EXPECT_GT(reflectors, 20);
}

}  // namespace
}  // namespace levelgen
