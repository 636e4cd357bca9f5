#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "tools/levelgen/level_builder.h"
#include "tools/levelgen/level_description.h"
#include "tools/levelgen/road_marks.h"
#include "tools/levelgen/scenery_builder.h"

namespace levelgen {
namespace {

using engine::Vec3;

Vec3 vecOf(const Json& o, const char* key, Vec3 otherwise) {
    if (!o.contains(key)) return otherwise;
    const Json& v = o[key];
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

const Json* child(const Json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

void eachObject(const Json& o, const std::function<void(const Json&)>& visit) {
    visit(o);
    if (o.contains("children"))
        for (const Json& c : o["children"]) eachObject(c, visit);
}

bool isDeck(const Piece& p) {
    return p.kind == PieceKind::Road || p.kind == PieceKind::Ramp || p.kind == PieceKind::Bridge;
}

class TheLevels : public ::testing::Test {
  protected:
    void SetUp() override {
        auto read = loadLevels(std::string(TEST_SOURCE_DIR) + "/content/levels");
        ASSERT_TRUE(read) << read.error();
        levels = std::move(*read);
        for (const LevelDescription& level : levels) {
            auto track = buildLevelTrack(level);
            ASSERT_TRUE(track) << track.error();
            tracks.push_back(std::move(*track));
        }
    }
    std::vector<LevelDescription> levels;
    std::vector<Track> tracks;
};

// The world is looked at, never touched: a collider would stop the car or the guide's sight
// lines, a tag would put a prop into the deck path or a handler's view, and a shadow caster
// would cost the shadow pass for something seen from far off. Nothing of it may stand in the
// space the car drives through, and a car that falls must meet the fall-out volume before it
// could pass through the floor.
TEST_F(TheLevels, TheWorldIsDrawnOnlyAndStandsClearOfTheTrack) {
    const std::set<std::string> shapes{"cube", "plane", "tile", "peak", "pyramid", "prism", "blob"};
    std::set<std::string> kinds;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const Track& track = tracks[i];
        Json level = buildLevelObject(levels[i], track);
        float lowest = 1e9f, highest = -1e9f;
        for (const Piece& p : track.pieces) {
            if (!isDeck(p)) continue;
            lowest = std::min(lowest, p.center.y);
            highest = std::max(highest, p.center.y);
        }
        const float floor = worldFloor(track);
        Zone fallOut = fallOutZone(track);
        EXPECT_LT(floor, fallOut.center.y - fallOut.size.y * 0.5f);

        for (const char* group : {"RoadMarks", "TrackDetail", "Scenery"}) {
            const Json* root = child(level, group);
            ASSERT_NE(root, nullptr) << group;
            eachObject(*root, [&](const Json& o) {
                EXPECT_FALSE(o.contains("tag")) << o["name"];
                if (!o.contains("components")) return;
                for (const Json& c : o["components"]) {
                    std::string type = c["type"];
                    EXPECT_TRUE(type == "MeshFilter" || type == "MeshRenderer")
                        << o["name"] << type;
                    if (type == "MeshFilter") {
                        EXPECT_TRUE(shapes.count(c["mesh"])) << c["mesh"];
                    }
                    if (type == "MeshRenderer") {
                        EXPECT_EQ(c.value("castShadows", true), false);
                    }
                }
            });
        }
        int props = 0;
        for (const Json& o : (*child(level, "Scenery"))["children"]) {
            Vec3 at = vecOf(o, "position", Vec3(0)), size = vecOf(o, "scale", Vec3(1));
            if (at.y + size.y * 0.5f < lowest - 10 || at.y - size.y * 0.5f > highest + 20) {
                ++props;
                continue;
            }
            // Level with the deck only far off to the side, past every piece by a margin.
            float reach = 0.5f * glm::length(glm::vec2(size.x, size.z));
            for (const Piece& p : track.pieces) {
                if (!isDeck(p)) continue;
                float apart = glm::length(glm::vec2(at.x - p.center.x, at.z - p.center.z));
                ASSERT_GT(apart, reach + 0.5f * p.size.z + 30) << o["name"] << " by a deck";
            }
        }
        EXPECT_GT(props, 50) << "a floor with things standing on it";

        // What goes without shadow lookups stands where no deck's shadow reaches: far below the
        // lowest deck, far above the highest or far out past every piece. The clumps about the
        // track keep them, the floor never does.
        int receivers = 0;
        for (const Json& o : (*child(level, "Scenery"))["children"]) {
            const std::string name = o["name"];
            bool receives = true;
            for (const Json& c : o["components"])
                if (c["type"] == "MeshRenderer") receives = c.value("receiveShadows", true);
            if (name.rfind("Floor", 0) == 0) {
                EXPECT_FALSE(receives) << name;
            }
            if (receives) {
                ++receivers;
                continue;
            }
            Vec3 at = vecOf(o, "position", Vec3(0)), size = vecOf(o, "scale", Vec3(1));
            float reach = 0.5f * glm::length(glm::vec2(size.x, size.z)), apart = 1e9f;
            for (const Piece& p : track.pieces) {
                if (!isDeck(p)) continue;
                apart =
                    std::min(apart, glm::length(glm::vec2(at.x - p.center.x, at.z - p.center.z)) -
                                        reach - 0.5f * p.size.z);
            }
            bool below = at.y + size.y * 0.5f < lowest - 60;
            bool above = at.y - size.y * 0.5f > highest + 50;
            EXPECT_TRUE(below || above || apart > 80) << name << ": " << apart << " m out";
        }
        EXPECT_GT(receivers, 20) << "the clumps about the track";

        // Still shapes are baked into the renderer's 32 m ground cell their middle stands in, one
        // draw per cell: a clump, a cloud or a block of towers keeps to one cell, so the world's
        // draws stay as few as the groups the world is made of.
        std::set<std::pair<int, int>> cells;
        for (const Json& o : (*child(level, "Scenery"))["children"]) {
            if (std::string(o["name"]).rfind("Floor", 0) == 0) continue;  // one instanced draw
            Vec3 at = vecOf(o, "position", Vec3(0));
            cells.insert(
                {static_cast<int>(std::floor(at.x / 32)), static_cast<int>(std::floor(at.z / 32))});
        }
        const WorldPreset& world = worldPreset(levels[i].look.kind);
        const int patches = world.onWater || world.glowingPatches ? 8 : 0;
        EXPECT_LE(cells.size(),
                  static_cast<std::size_t>(world.clumps + world.clouds + patches + 12));

        // Every pillar reaches the floor, on its own or with the reach under it.
        const Json& detail = *child(level, "TrackDetail");
        float deepestReach = 1e9f;
        int reaches = 0;
        for (const Json& o : detail["children"]) {
            if (std::string(o["name"]).rfind("PillarReach", 0) != 0) continue;
            Vec3 at = vecOf(o, "position", Vec3(0)), size = vecOf(o, "scale", Vec3(1));
            deepestReach = std::min(deepestReach, at.y - size.y * 0.5f);
            ++reaches;
        }
        int short_ = 0;
        for (const Piece& p : track.pieces)
            short_ += p.kind == PieceKind::Pillar && p.center.y - p.size.y * 0.5f > floor;
        EXPECT_EQ(reaches, short_) << "every pillar that stops above the floor reaches on down";
        if (reaches > 0) {
            EXPECT_NEAR(deepestReach, floor, 0.01f);
        }
        kinds.insert(std::to_string(static_cast<int>(levels[i].look.kind)));
    }
    EXPECT_EQ(kinds.size(), levels.size()) << "every level a place of its own";
}

// Each mark lies flat on the face of a deck piece, a few centimetres up, all of it over that
// piece: a mark turned or lifted wrongly floats beside the road or sinks into it.
TEST(RoadMarks, LieOnTheDeckWithALineBetweenEachPairOfLanes) {
    struct Case {
        float width;
        int lanes;
    };
    for (Case c : {Case{14, 4}, Case{10, 3}, Case{7.5f, 2}}) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        LevelDescription level;
        level.number = 1;
        level.style.width = c.width;
        level.style.pillarSpacing = 20;
        auto track = buildTrack({"straight 40", "curve 90 30", "ramp 30 4", "kicker 30 10",
                                 "gap 10 1", "bridge 30 4", "straight 20"},
                                {0, 50, 0}, 30, level.style);
        ASSERT_TRUE(track) << track.error();
        EXPECT_EQ(laneCount(level.look, c.width, false), c.lanes);
        Json marks = buildRoadMarks(level, *track);
        std::set<int> across;  // centimetres from the centre line of the first straight's dashes
        int dashes = 0;
        for (const Json& o : marks["children"]) {
            std::string name = o["name"];
            bool dash = name.rfind("Dash", 0) == 0;
            if (!dash && name.rfind("Edge", 0) != 0) continue;
            Vec3 at = vecOf(o, "position", Vec3(0)), size = vecOf(o, "scale", Vec3(1));
            engine::Quat turn = engine::quatFromEuler(vecOf(o, "rotation", Vec3(0)));
            bool onAPiece = false;
            for (const Piece& p : track->pieces) {
                if (!isDeck(p)) continue;
                auto local = [&](Vec3 w) { return glm::inverse(p.rotation) * (w - p.center); };
                Vec3 ends[] = {at + turn * Vec3(0, 0, size.z * 0.5f),
                               at - turn * Vec3(0, 0, size.z * 0.5f)};
                bool inside = true;
                for (Vec3 e : ends) {
                    Vec3 l = local(e);
                    float up = l.y - p.size.y * 0.5f;
                    inside = inside && std::abs(l.x) <= p.size.x * 0.5f &&
                             std::abs(l.z) <= p.size.z * 0.5f + 0.01f && up > 0.02f && up < 0.08f;
                }
                if (inside) {
                    onAPiece = true;
                    if (dash && &p == &track->pieces[1])
                        across.insert(static_cast<int>(std::lround(local(at).x * 100)));
                    break;
                }
            }
            EXPECT_TRUE(onAPiece) << name;
            dashes += dash;
        }
        EXPECT_GT(dashes, 10);
        EXPECT_EQ(across.size(), static_cast<std::size_t>(c.lanes - 1));
    }
}

}  // namespace
}  // namespace levelgen
