#include "tools/levelgen/scenery_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/levelgen/level_builder.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

constexpr float kFloorBelowFallOut = 3;  // metres between the fall-out volume and the floor
constexpr float kFloorReach = 1300;      // metres of floor past the track: beyond the far plane
constexpr float kRingMargin = 120;       // metres from the track's bounds out to the ring
constexpr float kPropClearance = 15;     // metres from the tallest prop up to the lowest deck
constexpr float kPi = 3.14159265f;
// The renderer bakes still shapes into the buffer of the 32 m ground cell their middle stands
// in, one draw per cell: a clump or a cloud kept to one cell is one draw.
constexpr float kCellSize = 32;
constexpr float kClumpReach = 12;  // metres from a cell's middle, so a clump stays in the cell
constexpr float kPlaneSide = 10;   // metres across the built-in "plane"

// A small generator of our own, so a level's world is the same on every machine and library.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    float unit() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state & 0xffffff) / float(0x1000000);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return std::min(n - 1, static_cast<int>(unit() * float(n))); }

  private:
    std::uint32_t m_state;
};

Color shaded(Color c, float by) {
    return {std::min(1.0f, c.r * by), std::min(1.0f, c.g * by), std::min(1.0f, c.b * by), 1};
}

// A shape drawn only: `at` is the middle of its foot.
Json shape(const std::string& name, const std::string& mesh, Vec3 at, float heading, Vec3 size,
           Color tint, const std::string& material = "") {
    Json o = object(name);
    place(o, at + Vec3(0, size.y * 0.5f, 0), {0, heading, 0}, size);
    Json filter = component("MeshFilter");
    filter["mesh"] = mesh;
    addComponent(o, filter);
    addComponent(o, meshRenderer(material, &tint, false));
    return o;
}

struct Area {
    Vec3 lo{1e9f}, hi{-1e9f};
    std::vector<Vec3> deck;  // the deck pieces' centres, where clumps gather
    float lowest = 1e9f;     // the lowest deck piece's centre
    Vec3 center() const { return (lo + hi) * 0.5f; }
    float radius() const { return 0.5f * glm::length(engine::Vec2(hi.x - lo.x, hi.z - lo.z)); }
};

Area areaOf(const Track& track) {
    Area a;
    for (const Piece& p : track.pieces) {
        if (p.kind != PieceKind::Road && p.kind != PieceKind::Ramp && p.kind != PieceKind::Bridge)
            continue;
        a.lo = glm::min(a.lo, p.center);
        a.hi = glm::max(a.hi, p.center);
        a.deck.push_back(p.center);
        a.lowest = std::min(a.lowest, p.center.y);
    }
    return a;
}

class SceneryBuilder {
  public:
    SceneryBuilder(const LevelDescription& level, const Track& track)
        : m_preset(worldPreset(level.look.kind)),
          m_look(level.look),
          m_area(areaOf(track)),
          m_floor(worldFloor(track)),
          m_dice(static_cast<std::uint32_t>(level.number) * 7919u),
          m_root(object("Scenery")) {}

    // Only the clumps about the track get shadow lookups: the floor and its patches lie 70 m
    // and more below the lowest deck, the ring stands some 100 m out past it and the clouds
    // above it all, where the renderer's shadows do not reach (or would show only as a piece
    // of a deck's shadow cut off square at the shadow map's edge), and the lookup would cost
    // more than all the rest of their shading.
    Json build() {
        floor();
        patches();
        m_receiveShadows = true;
        clumps();
        m_receiveShadows = false;
        ring();
        clouds();
        return std::move(m_root);
    }

  private:
    void add(Json o) {
        if (!m_receiveShadows) {
            for (Json& c : o["components"])
                if (c["type"] == "MeshRenderer") c["receiveShadows"] = false;
        }
        addChild(m_root, std::move(o));
    }
    std::string next(const char* what) { return what + std::to_string(++m_count); }

    // The middle of the renderer's ground cell that holds `p`: shapes whose middles stand
    // within kClumpReach of it are baked into that cell together.
    static Vec3 inOneCell(Vec3 p) {
        auto middle = [](float v) { return (std::floor(v / kCellSize) + 0.5f) * kCellSize; };
        return {middle(p.x), p.y, middle(p.z)};
    }

    // A point about the track: beside a deck piece, out to `reach` metres from it.
    Vec3 nearTrack(float inner, float reach) {
        Vec3 c = m_area.deck[static_cast<std::size_t>(m_dice.below(int(m_area.deck.size())))];
        float a = m_dice.range(0, 2 * kPi), r = m_dice.range(inner, reach);
        return {c.x + std::sin(a) * r, m_floor, c.z + std::cos(a) * r};
    }

    // The renderer fogs per vertex, so one floor box whose corners lie past the fog would be
    // fog all over: the floor is tiles of the subdivided plane, its vertices some 100 m apart,
    // all of them one instanced draw.
    void floor() {
        constexpr int kTiles = 3;
        const float tile = 2 * (m_area.radius() + kFloorReach) / float(kTiles);
        const Vec3 c = m_area.center();
        for (int i = 0; i < kTiles; ++i) {
            for (int k = 0; k < kTiles; ++k) {
                Vec3 at{c.x + float(i - kTiles / 2) * tile, m_floor,
                        c.z + float(k - kTiles / 2) * tile};
                Json o = shape(next("Floor"), "plane", at, 0, {1, 1, 1}, m_look.ground);
                o["position"] = vec(at);
                o["scale"] = vec(Vec3(tile / kPlaneSide, 1, tile / kPlaneSide));
                add(std::move(o));
            }
        }
    }

    // Quays and floes on a sea, standing a little out of the water, or lava pools. Land worlds
    // go without: each patch over the floor is a draw and a second coat of the same pixels.
    void patches() {
        if (!m_preset.onWater && !m_preset.glowingPatches) return;
        const int count = 8;
        const std::string material = m_preset.glowingPatches ? "lava" : "";
        for (int i = 0; i < count; ++i) {
            Vec3 at = nearTrack(0, 140);
            float w = m_dice.range(30, 110), d = m_dice.range(30, 110);
            float lift = m_preset.onWater ? m_dice.range(1, 3) : 0.3f * float(i % 4 + 1);
            at.y = m_floor + lift - (m_preset.onWater ? lift : 0.2f);
            Color tint = shaded(m_look.groundAlt, m_dice.range(0.9f, 1.08f));
            add(shape(next("Patch"), "cube", at, m_dice.range(0, 180), {w, 0.2f + lift, d}, tint,
                      material));
        }
    }

    // Each clump keeps to one of the renderer's ground cells, so it is one draw.
    void clumps() {
        for (int i = 0; i < m_preset.clumps; ++i) {
            Vec3 c = inOneCell(nearTrack(20, 110));
            if (m_preset.onWater && m_preset.props != PropKind::Icebergs)
                add(shape(next("Island"), "cube", c, m_dice.range(0, 90), {70, 2, 60},
                          m_look.groundAlt));
            int props = 4 + m_dice.below(5);
            for (int k = 0; k < props; ++k) {
                float a = m_dice.range(0, 2 * kPi), r = m_dice.range(0, kClumpReach);
                Vec3 at = c + Vec3(std::sin(a) * r, 0, std::cos(a) * r);
                if (m_preset.onWater && m_preset.props != PropKind::Icebergs) at.y += 2;
                prop(at, k);
            }
        }
    }

    void prop(Vec3 at, int k) {
        Dice& d = m_dice;
        const Color c = shaded(m_look.props, d.range(0.85f, 1.15f));
        const float h = d.range(0, 180);
        const Color trunk{0.36f, 0.25f, 0.16f, 1};
        switch (m_preset.props) {
            case PropKind::Trees: {
                float s = d.range(6, 10);
                add(shape(next("Trunk"), "prism", at, h, {0.9f, s * 0.6f, 0.9f}, trunk));
                add(shape(next("Crown"), "blob", at + Vec3(0, s * 0.45f, 0), h, {s, s * 0.9f, s},
                          c));
                break;
            }
            case PropKind::Pines: {
                float s = d.range(10, 18);
                add(shape(next("Trunk"), "prism", at, h, {0.8f, s * 0.3f, 0.8f}, trunk));
                add(shape(next("Pine"), "peak", at + Vec3(0, s * 0.2f, 0), h,
                          {s * 0.45f, s, s * 0.45f}, c));
                break;
            }
            case PropKind::Sheds: {
                const Color paint[] = {
                    c, {0.2f, 0.45f, 0.75f, 1}, {0.9f, 0.7f, 0.2f, 1}, {0.85f, 0.85f, 0.8f, 1}};
                add(shape(next("Shed"), "cube", at, h,
                          {d.range(8, 16), d.range(5, 9), d.range(14, 26)}, paint[k % 4]));
                break;
            }
            case PropKind::Mesas: {
                float w = d.range(16, 34);
                add(shape(next("Mesa"), "prism", at, h, {w, d.range(10, 30), w * 0.8f}, c));
                break;
            }
            case PropKind::Icebergs: {
                float w = d.range(8, 22);
                add(shape(next("Ice"), "blob", at - Vec3(0, w * 0.2f, 0), h,
                          {w, w * 0.7f, w * 0.8f}, c));
                break;
            }
            case PropKind::Rocks: {
                float w = d.range(6, 16);
                add(shape(next("Rock"), "peak", at, h, {w, w * d.range(0.6f, 1.2f), w}, c));
                break;
            }
            case PropKind::Lollipops: {
                const Color sweets[] = {
                    c, {1, 0.55f, 0.75f, 1}, {1, 0.85f, 0.3f, 1}, {0.6f, 0.5f, 1, 1}};
                float s = d.range(5, 8);
                add(shape(next("Stick"), "prism", at, h, {0.5f, s * 1.4f, 0.5f}, {1, 1, 1, 1}));
                add(shape(next("Sweet"), "blob", at + Vec3(0, s * 1.2f, 0), h, {s, s, s * 0.5f},
                          sweets[k % 4]));
                break;
            }
            case PropKind::Blocks:
            case PropKind::Towers: {
                bool towers = m_preset.props == PropKind::Towers;
                float w = d.range(10, 18), tall = towers ? d.range(30, 80) : d.range(14, 60);
                // Clumps gather about the deck: no roof may reach up into it.
                tall = std::min(tall, m_area.lowest - kPropClearance - at.y - 2);
                add(shape(next("Block"), towers ? "prism" : "cube", at, h, {w, tall, w}, c));
                add(shape(next("Roof"), "cube", at + Vec3(0, tall, 0), h, {w * 0.6f, 2, w * 0.6f},
                          m_look.lane));
                break;
            }
            case PropKind::Pyramids: {
                float w = d.range(16, 40);
                add(shape(next("Pyramid"), "pyramid", at, h, {w, w * 0.62f, w}, c));
                break;
            }
        }
    }

    // Big, few and far out: the fog pales them into a horizon.
    void ring() {
        const int count = m_preset.ring == RingKind::Skyline ? 8 : 12;
        for (int i = 0; i < count; ++i) {
            float a = (float(i) + m_dice.range(-0.3f, 0.3f)) * 2 * kPi / float(count);
            float out = m_dice.range(0.9f, 1.15f);
            Color tint = shaded(m_look.hills, m_dice.range(0.88f, 1.1f));
            float h = m_dice.range(0, 180);
            switch (m_preset.ring) {
                case RingKind::Hills: {
                    float w = m_dice.range(260, 420), tall = m_dice.range(140, 220);
                    Vec3 size{w, tall, w * 0.8f};
                    add(shape(next("Hill"), "blob",
                              outThere(a, out, size) - Vec3(0, tall * 0.35f, 0), h, size, tint));
                    break;
                }
                case RingKind::Peaks: {
                    float w = m_dice.range(180, 300);
                    Vec3 size{w, w * m_dice.range(0.6f, 1.0f), w};
                    add(shape(next("Mountain"), "peak", outThere(a, out, size), h, size, tint));
                    break;
                }
                case RingKind::Mesas: {
                    float w = m_dice.range(120, 220);
                    Vec3 size{w, m_dice.range(90, 150), w * 0.7f};
                    add(shape(next("Butte"), "prism", outThere(a, out, size), h, size, tint));
                    break;
                }
                case RingKind::Dunes: {
                    float w = m_dice.range(300, 480);
                    Vec3 size{w, m_dice.range(90, 130), w * 0.6f};
                    add(shape(next("Dune"), "blob", outThere(a, out, size) - Vec3(0, 30, 0), h,
                              size, tint));
                    break;
                }
                case RingKind::Skyline: {
                    Vec3 block = inOneCell(outThere(a, out, {60, 0, 60}));
                    for (int k = 0; k < 5; ++k) {
                        Vec3 spot = block + Vec3(m_dice.range(-kClumpReach, kClumpReach), 0,
                                                 m_dice.range(-kClumpReach, kClumpReach));
                        float w = m_dice.range(22, 30);
                        add(shape(next("Tower"), "cube", spot, h, {w, m_dice.range(90, 220), w},
                                  shaded(tint, m_dice.range(0.8f, 1.2f))));
                    }
                    break;
                }
            }
        }
    }

    // The foot of a ring shape `size` across, in direction `angle` from the track's middle, its
    // near side `out` times the ring's margin past the track's bounds.
    Vec3 outThere(float angle, float out, Vec3 size) const {
        const Vec3 c = m_area.center();
        float r =
            m_area.radius() + kRingMargin * out + 0.5f * glm::length(engine::Vec2(size.x, size.z));
        return {c.x + std::sin(angle) * r, m_floor, c.z + std::cos(angle) * r};
    }

    void clouds() {
        const float top = m_area.hi.y;
        for (int i = 0; i < m_preset.clouds; ++i) {
            Vec3 c = inOneCell(nearTrack(60, 320));
            c.y = top + m_dice.range(70, 130);
            for (int k = 0; k < 3; ++k) {
                Vec3 at = c + Vec3(m_dice.range(-kClumpReach, kClumpReach), m_dice.range(-4, 4),
                                   m_dice.range(-kClumpReach, kClumpReach) * 0.7f);
                float w = m_dice.range(28, 55);
                add(shape(next("Cloud"), "blob", at, m_dice.range(0, 180), {w, w * 0.28f, w * 0.6f},
                          m_look.clouds));
            }
        }
    }

    const WorldPreset& m_preset;
    const LevelLook& m_look;
    Area m_area;
    float m_floor;
    Dice m_dice;
    Json m_root;
    int m_count = 0;
    bool m_receiveShadows = false;  // for the shapes add() takes
};

}  // namespace

float worldFloor(const Track& track) {
    Zone fallOut = fallOutZone(track);
    return fallOut.center.y - fallOut.size.y * 0.5f - kFloorBelowFallOut;
}

Json buildScenery(const LevelDescription& level, const Track& track) {
    return SceneryBuilder(level, track).build();
}

}  // namespace levelgen
