#include "tools/levelgen/interaction_builder.h"

#include <cmath>

#include "game/interactions/collision_layers.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

using engine::Vec3;

Json mesh(const std::string& name) {
    Json m = component("MeshFilter");
    m["mesh"] = name;
    return m;
}

Json body(float mass, bool kinematic = false, bool freezeRotation = false) {
    Json b = component("Rigidbody");
    b["mass"] = rounded(mass);
    if (kinematic) b["isKinematic"] = true;
    if (freezeRotation) b["freezeRotation"] = true;
    return b;
}

Json solidBox() { return component("BoxCollider"); }

constexpr float kBedThickness = 0.6f;
// The bed runs on past both ends of the gap, so a car that clips the lip or the landing's
// face still comes down on it.
constexpr float kBedOverhang = 3;

Json sphereCollider(float radius, bool isTrigger) {
    Json c = component("SphereCollider");
    c["radius"] = rounded(radius);
    if (isTrigger) c["isTrigger"] = true;
    return c;
}

// A named, tagged object standing on the deck at `position`, turned to `heading`.
Json placed(const std::string& name, const std::string& tag, Vec3 position, Vec3 euler,
            Vec3 scale = {1, 1, 1}) {
    Json o = object(name);
    if (!tag.empty()) o["tag"] = tag;
    place(o, position, euler, scale);
    return o;
}

// Pieces that tumble: a grid of small loose boxes filling `size`, on the debris layer that the
// car drives through, and tagged "Concrete" besides, so that they never dent it.
Json pieces(const std::string& name, Vec3 size, int across, const std::string& material) {
    Json o = object(name);
    o["active"] = false;
    Vec3 piece = size / float(across) * 0.92f;
    int n = 0;
    for (int x = 0; x < across; ++x)
        for (int y = 0; y < across; ++y)
            for (int z = 0; z < across; ++z) {
                Vec3 at = (Vec3(x, y, z) + 0.5f) / float(across) * size - size * 0.5f;
                Json p = placed("Piece" + std::to_string(++n), "Concrete", at, {0, 0, 0}, piece);
                addComponent(p, boxMesh());
                addComponent(p, meshRenderer(material, nullptr, false));
                addComponent(p, body(2));
                Json c = solidBox();
                c["layer"] = game::kDebrisLayer;
                addComponent(p, c);
                addChild(o, std::move(p));
            }
    return o;
}

// Balls held still until the car runs through their reach: the outer trigger sphere lets the
// scoring body release them, the inner solid ball then rolls away.
void addFootballs(Json& group, const Bonus& b, Vec3 side) {
    Vec3 f = forwardOf(b.pose.heading);
    for (int i = 0; i < 3; ++i) {
        Vec3 at = b.pose.position + side + f * (float(i) * 3.0f) + Vec3(0, 0.36f, 0);
        Json o = placed("Football" + std::to_string(i + 1), "football", at, {0, 0, 0});
        addComponent(o, body(0.45f, true));
        addComponent(o, sphereCollider(0.6f, true));
        Json ball = object("Ball");
        place(ball, {0, 0, 0}, {0, 0, 0}, Vec3(0.7f));
        addComponent(ball, mesh("sphere"));
        addComponent(ball, meshRenderer("white"));
        addComponent(ball, sphereCollider(0.5f, false));
        addChild(o, std::move(ball));
        addChild(group, std::move(o));
    }
}

// Two rows of bottles to knock over.
void addBottles(Json& group, const Bonus& b, Vec3 side) {
    Vec3 f = forwardOf(b.pose.heading), r = rightOf(b.pose.heading);
    int n = 0;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) {
            Vec3 at = b.pose.position + side + f * (float(row) * 0.8f) +
                      r * ((float(i) - 1) * 0.55f - std::copysign(0.3f, glm::dot(side, r))) +
                      Vec3(0, 0.36f, 0);
            // The cylinder's axis is its x: a quarter turn about z stands it up.
            Json o = placed("Bottle" + std::to_string(++n), "bottle", at, {0, b.pose.heading, 90},
                            {0.7f, 0.24f, 0.24f});
            addComponent(o, mesh("cylinder"));
            addComponent(o, meshRenderer("green"));
            addComponent(o, body(1));
            addComponent(o, solidBox());
            addChild(group, std::move(o));
        }
}

// Cylinders in a row along the road, turned across it, e.g. boards on their edge or pipes.
struct CylinderRow {
    const char* name;
    const char* tag;
    int count;
    float spacing, lift;  // metres between them and of their centre over the deck
    Vec3 scale;
    const char* material;
    float mass;
    bool freezeRotation;
};

void addCylinderRow(Json& group, const Bonus& b, Vec3 side, const CylinderRow& row) {
    Vec3 f = forwardOf(b.pose.heading);
    for (int i = 0; i < row.count; ++i) {
        Vec3 at = b.pose.position + side + f * (float(i) * row.spacing) + Vec3(0, row.lift, 0);
        Json o = placed(row.name + std::to_string(i + 1), row.tag, at, {0, b.pose.heading + 90, 0},
                        row.scale);
        addComponent(o, mesh("cylinder"));
        addComponent(o, meshRenderer(row.material));
        addComponent(o, body(row.mass, false, row.freezeRotation));
        addComponent(o, solidBox());
        addChild(group, std::move(o));
    }
}

// Round boards standing on their edge, facing the traffic; a hit leaves pieces behind.
void addTargets(Json& group, const Bonus& b, Vec3 side) {
    addCylinderRow(group, b, side,
                   {"Target", "target", 2, 8, 0.75f, {0.2f, 1.5f, 1.5f}, "red", 5, true});
}

// Pipe sections lying along the roadside.
void addPipes(Json& group, const Bonus& b, Vec3 side) {
    addCylinderRow(group, b, side,
                   {"Pipe", "pipe", 3, 4, 0.35f, {3, 0.7f, 0.7f}, "metal", 15, false});
}

// A banner across the road (its volume tagged "card") and playing cards standing on both
// sides further on, tagged "cards": driving under the banner lets every card fall, and each
// card then scores once when driven through.
void addCards(Json& group, const Bonus& b) {
    Vec3 f = forwardOf(b.pose.heading), r = rightOf(b.pose.heading);
    Json banner =
        placed("CardBanner", "card", b.pose.position + Vec3(0, 2.5f, 0), {0, b.pose.heading, 0});
    addComponent(banner, trigger({b.width, 5, 1.5f}));
    addChild(banner, decoration("Sign", {0, 2.9f, 0}, {b.width + 1, 0.7f, 0.2f}, "purple"));
    addChild(group, std::move(banner));
    int n = 0;
    for (int i = 0; i < 3; ++i)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 at = b.pose.position + f * (8.0f + float(i) * 5.0f) +
                      r * (s * (b.width * 0.5f - 0.8f)) + Vec3(0, 0.75f, 0);
            // Leaning a little over its thin side, so that a released card falls flat.
            Json o = placed("Card" + std::to_string(++n), "cards", at, {s * 8, b.pose.heading, 0});
            addComponent(o, body(0.5f, true));
            addComponent(o, trigger({1.3f, 1.9f, 0.9f}));
            Json face = decoration("Face", {0, 0, 0}, {0.9f, 1.4f, 0.06f}, "white");
            addComponent(face, solidBox());
            addChild(o, std::move(face));
            addChild(group, std::move(o));
        }
}

}  // namespace

Json forcePads(const LevelDescription& level, const Track& track) {
    Json group = object("ForcePads");
    for (std::size_t i = 0; i < track.forcePads.size(); ++i) {
        const Pose& p = track.forcePads[i];
        Json o = placed("ForcePad" + std::to_string(i + 1), "Force", p.position + Vec3(0, 0.03f, 0),
                        {0, p.heading, 0}, {level.style.width - 2, 0.05f, 4});
        addComponent(o, boxMesh());
        addComponent(o, meshRenderer("force_pad", nullptr, false));
        // 2 m high in world units whatever the pad's thin scale.
        addComponent(o, trigger({1, 2.0f / 0.05f, 1}));
        addChild(group, std::move(o));
    }
    return group;
}

Json smashBoxes(const Track& track) {
    Json group = object("Boxes");
    for (std::size_t i = 0; i < track.boxes.size(); ++i) {
        const Pose& p = track.boxes[i];
        Json o = placed("Box" + std::to_string(i + 1), "Box", p.position + Vec3(0, 0.6f, 0),
                        {0, p.heading, 0}, Vec3(1.2f));
        addComponent(o, boxMesh());
        addComponent(o, meshRenderer("wood"));
        addComponent(o, trigger({1, 1, 1}));
        addChild(group, std::move(o));
    }
    return group;
}

Json failZones(const Track& track) {
    Json group = object("FailZones");
    for (std::size_t i = 0; i < track.failZones.size(); ++i) {
        const Zone& z = track.failZones[i];
        Json o = placed("Fail" + std::to_string(i + 1), "Fail", z.center, {0, z.heading, 0});
        addComponent(o, trigger(z.size));
        // Rows of blades along the zone's floor: long boxes turned 45° about their length read
        // as spikes from the deck above, half sunk into the bed.
        const float floor = -z.size.y * 0.5f;
        int rows = std::max(2, static_cast<int>(std::min(z.size.x, 14.0f) / 2.5f));
        for (int k = 0; k < rows; ++k) {
            float x = (float(k) - float(rows - 1) * 0.5f) * 2.5f;
            Json blade = decoration("Spikes" + std::to_string(k + 1), {x, floor + 0.3f, 0},
                                    {0.9f, 0.9f, z.size.z}, "red", nullptr, false);
            blade["rotation"] = vec({0, 0, 45});
            addChild(o, std::move(blade));
        }
        addChild(group, std::move(o));
        // The bed the car lands on and rests in, at the floor of the zone: without it the car
        // falls on through the zone into the fall-out below, which loads "Game Over" before the
        // fail sequence (failed picture, camera, crash panel) has been seen.
        Vec3 bedAt = z.center + Vec3(0, -z.size.y * 0.5f - kBedThickness * 0.5f, 0);
        Json bed = placed("FailBed" + std::to_string(i + 1), "", bedAt, {0, z.heading, 0},
                          {z.size.x, kBedThickness, z.size.z + 2 * kBedOverhang});
        addComponent(bed, boxMesh());
        addComponent(bed, meshRenderer("black", nullptr, false));
        addComponent(bed, solidBox());
        addChild(group, std::move(bed));
    }
    return group;
}

Json bonusTargets(const Track& track) {
    Json group = object("Bonus");
    for (const Bonus& b : track.bonuses) {
        Vec3 side = rightOf(b.pose.heading) * (b.width * 0.5f - 1.0f);
        switch (b.kind) {
            case BonusKind::Footballs:
                addFootballs(group, b, side);
                break;
            case BonusKind::Bottles:
                addBottles(group, b, side);
                break;
            case BonusKind::Targets:
                addTargets(group, b, -side);
                break;
            case BonusKind::Pipes:
                addPipes(group, b, -side);
                break;
            case BonusKind::Cards:
                addCards(group, b);
                break;
        }
    }
    return group;
}

Json endBeacon(const Track& track) {
    Json o = placed("Beacon", "EndPoint", track.end.position + Vec3(0, 26, 0),
                    {0, track.end.heading, 0}, {0.6f, 40, 0.6f});
    addComponent(o, boxMesh());
    addComponent(o, meshRenderer("finish", nullptr, false));
    return o;
}

Json signpost(const Track& track) {
    const Pose& p = track.signpost;
    Json o = placed("Signpost", "", p.position, {0, p.heading, 0});
    addChild(o, decoration("Pole", {0, 1.5f, 0}, {0.2f, 3, 0.2f}, "metal"));
    Json pointer = object("Pointer");
    place(pointer, {0, 3.2f, 0});
    addComponent(pointer, component("FollowTarget"));
    addChild(pointer, decoration("Shaft", {0, 0, -0.3f}, {0.3f, 0.3f, 1.2f}, "yellow"));
    Json head = decoration("Head", {0, 0, 0.35f}, {0.75f, 0.3f, 0.75f}, "yellow");
    head["rotation"] = vec({0, 45, 0});
    addChild(pointer, std::move(head));
    addChild(o, std::move(pointer));
    return o;
}

Json templates() {
    Json o = object("Templates");
    addChild(o, pieces("BrokenBox", Vec3(1.2f), 2, "wood"));
    Json target = pieces("TargetPieces", {1.4f, 1.4f, 0.2f}, 2, "red");
    addChild(o, std::move(target));
    return o;
}

}  // namespace levelgen
