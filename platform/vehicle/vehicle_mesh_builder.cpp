#include "platform/vehicle/vehicle_mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/mesh/mesh_builders.h"
#include "platform/vehicle/vehicle_body_shape.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kEndSlices = 7;  // cross-sections over each rounded end
constexpr int kHalfRing = 16;  // points of a cross-section from the floor's middle to the top's

const Color kUnderside{0.07f, 0.07f, 0.075f, 1};
const Color kTrim{0.11f, 0.11f, 0.12f, 1};  // bumpers, grille, the bed's liner

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }
Color mixed(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
float lerp(float a, float b, float t) { return a + (b - a) * t; }

struct RingPoint {
    float x, y;
    Color color;
    bool bumper = false;  // keeps the bumper's line at the ends instead of leaning back
};

// One cross-section's right half at `z`, from the middle of the floor round the side to the
// middle of the top, so the whole section runs anticlockwise seen from the front and its
// faces, lofted along +z, look outwards. `grille` darkens the middle of the nose.
std::array<RingPoint, kHalfRing> rightHalf(const BodyShape& s, float z, bool grille) {
    const Color paint = s.body().color;
    const float xo = s.halfWidth(), xs = s.shoulderX();
    const float arch = s.archHeight(z);
    const float shoulder = s.topAt(z, xs - 0.05f);
    const float bevel = std::clamp((shoulder - arch) * 0.25f, 0.005f, 0.05f);
    const float lo = arch + bevel, hi = shoulder - bevel;
    const bool bumperZone = z > s.frontStart() - 0.15f || z < -s.rearStart() + 0.15f;
    const Color rocker = bumperZone ? kTrim : scaled(paint, 0.6f);
    const Color lower = bumperZone ? kTrim : paint;
    const Color face = grille ? kTrim : paint;
    const bool bed = s.inBed(z);
    const Color floor = bed ? kTrim : paint;
    const float xf = s.fenderInner();
    const float x10 = 0.5f * (xs - bevel + xf);
    const float x13 = std::max(0.05f, xf - 0.15f);
    const float x14 = std::min(0.35f * xo, x13 - 0.03f);
    auto top = [&](float x) { return bed ? s.bedFloor(z) : s.topAt(z, x); };
    return {{
        {0, s.sill(), kUnderside},
        {s.wellInner(), s.sill(), kUnderside},
        {s.wellInner(), arch, kUnderside},
        {xo - bevel, arch, rocker, true},
        {xo, lo, rocker, true},
        {xo, lerp(lo, hi, 0.35f), lower, true},
        {xo * (1 - BodyShape::kTumblehome * 0.4f), lerp(lo, hi, 0.65f), face},
        {xo * (1 - BodyShape::kTumblehome * 0.8f), lerp(lo, hi, 0.88f), face},
        {xs, hi, paint},
        {xs - bevel, shoulder, paint},
        {x10, s.topAt(z, x10), paint},
        {xf, s.topAt(z, xf), paint},
        {xf - 0.01f, top(xf - 0.01f), floor},
        {x13, top(x13), floor},
        {x14, top(x14), floor},
        {0, top(0), floor},
    }};
}

// Where the cross-sections go: the rounded tail, the main section about `cell` apart, the
// rounded nose. `across` narrows the ends in plan; `end` is -1 on the tail, 1 on the nose.
struct Slice {
    float z;
    float across;
    int end;
};

std::vector<Slice> slices(const BodyShape& s) {
    std::vector<Slice> out;
    auto capAcross = [](int k) { return std::cos(float(k) / kEndSlices * kPi * 0.5f); };
    for (int k = kEndSlices; k >= 1; --k) {
        float a = capAcross(k);
        out.push_back({-s.rearStart() - s.capDepth(false, a, s.sill()), a, -1});
    }
    const float from = -s.rearStart(), to = s.frontStart();
    const float cell = s.body().length / float(s.body().detail);
    const int n = std::max(8, int(std::ceil((to - from) / cell)));
    for (int i = 0; i <= n; ++i) out.push_back({lerp(from, to, float(i) / float(n)), 1, 0});
    for (int k = 1; k <= kEndSlices; ++k) {
        float a = capAcross(k);
        out.push_back({s.frontStart() + s.capDepth(true, a, s.sill()), a, 1});
    }
    return out;
}

void appendLoft(MeshData& m, const BodyShape& s) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const std::vector<Slice> cuts = slices(s);
    constexpr int kRing = 2 * kHalfRing - 2;
    for (const Slice& cut : cuts) {
        const auto half = rightHalf(s, cut.z, cut.end > 0 && cut.across < 0.55f);
        auto add = [&](const RingPoint& p, float side) {
            float z = cut.z;
            if (cut.end != 0) {
                const float y = p.bumper ? s.sill() : p.y;
                const float start = cut.end > 0 ? s.frontStart() : s.rearStart();
                z = float(cut.end) * (start + s.capDepth(cut.end > 0, cut.across, y));
            }
            m.positions.push_back({side * p.x * cut.across, p.y, z});
            m.colors.push_back(p.color);
        };
        for (int i = 0; i < kHalfRing; ++i) add(half[i], 1);
        for (int i = kHalfRing - 2; i >= 1; --i) add(half[i], -1);
    }
    for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
        for (int i = 0; i < kRing; ++i) {
            auto at = [&](int ring, std::size_t cut) {
                return base + static_cast<std::uint32_t>(cut * kRing + std::size_t(ring % kRing));
            };
            const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1),
                                d = at(i, j + 1);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
}

// The cabin in its own coordinates: `u` across (-1..1), `v` up (0 at the body, 1 at the roof)
// and `w` along (-1 rear .. 1 front) of the cabin's base; the roof's ends move in by the rakes.
Vec3 cabinPoint(const BodyShape& s, Vec3 uvw) {
    const VehicleBody& b = s.body();
    const float u = uvw.x, v = uvw.y, w = uvw.z;
    const float half = b.cabinLength * 0.5f;
    const float zBase = b.cabinOffset + w * half;
    const float x = u * s.halfWidth() * 0.88f * (1 - b.cabinTaper * v);
    // Seated on the body, fenders included, and sunk into it a little so no gap shows.
    const float bottom = s.topAt(zBase, u * s.halfWidth() * 0.88f) - 0.04f;
    const float roof = s.waist() + b.cabinHeight;
    const float cu = std::clamp(u, -1.0f, 1.0f), cw = std::clamp(w, -1.0f, 1.0f);
    const float dome =
        0.03f * (1 - cw * cw) * (1 - cu * cu) * std::pow(std::clamp(v, 0.0f, 1.2f), 4.0f);
    const float rake = w > 0 ? b.windshieldRake : b.rearRake;
    return {x, lerp(bottom, roof, v) + dome, zBase - rake * half * v * w};
}

// A box given in cabin coordinates, bent onto the cabin.
void appendCabinBox(MeshData& m, const BodyShape& s, Vec3 lo, Vec3 hi, int nu, int nv, int nw,
                    Color color) {
    const std::size_t from = m.positions.size();
    appendBox(m, lo, hi, nu, nv, nw, color);
    for (std::size_t i = from; i < m.positions.size(); ++i)
        m.positions[i] = cabinPoint(s, m.positions[i]);
}

// The roof panel and the window pillars, in the body's paint.
void appendRoofAndPillars(MeshData& m, const BodyShape& s) {
    const VehicleBody& b = s.body();
    const Color paint = b.color;
    const float thick = 0.04f / b.cabinHeight;
    appendCabinBox(m, s, {-1.02f, 0.98f, -1.02f}, {1.02f, 1 + thick, 1.02f}, 6, 1, 8, paint);
    struct Span {
        float from, to;
    };
    std::vector<Span> pillars{{0.84f, 1.02f}, {-1.02f, -0.78f}};
    if (b.cabinLength >= 2.0f) pillars.push_back({-0.05f, 0.07f});  // four doors
    for (const Span& p : pillars)
        for (float side : {1.0f, -1.0f}) {
            const float in = 0.95f * side, out = 1.03f * side;
            appendCabinBox(m, s, {std::min(in, out), 0, p.from}, {std::max(in, out), 1, p.to}, 1, 3,
                           1, paint);
        }
}

// Rings of `profile` points (x along the axle, radius) swept round the axle, each face turned
// to look away from the wheel's centre.
void appendRevolved(MeshData& m, const std::vector<Vec2>& profile, int segments, Color color) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec2& p : profile)
        for (int k = 0; k < segments; ++k) {
            float a = float(k) / float(segments) * 2 * kPi;
            m.positions.push_back({p.x, p.y * std::cos(a), p.y * std::sin(a)});
            m.colors.push_back(color);
        }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r)
        for (int k = 0; k < segments; ++k) {
            auto at = [&](std::size_t ring, int seg) {
                return base + static_cast<std::uint32_t>(ring * std::size_t(segments) +
                                                         std::size_t(seg % segments));
            };
            std::uint32_t q[4] = {at(r, k), at(r, k + 1), at(r + 1, k + 1), at(r + 1, k)};
            for (int t = 0; t < 2; ++t) {
                std::uint32_t a = q[0], b = q[1 + t], c = q[2 + t];
                Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
                Vec3 n = glm::cross(pb - pa, pc - pa);
                if (glm::dot(n, pa + pb + pc) < 0) std::swap(b, c);
                m.indices.insert(m.indices.end(), {a, b, c});
            }
        }
}

LampPlacement placeLamp(const BodyShape& s, bool front) {
    const float xo = s.halfWidth();
    const float sign = front ? 1.0f : -1.0f;
    const float endZ = sign * (s.halfLength() - 0.05f);
    LampPlacement lamp;
    lamp.size = {(front ? 0.27f : 0.25f) * xo, front ? 0.1f : 0.09f, 0.1f};
    const float y = lerp(s.sill(), s.topLine(endZ), front ? 0.72f : 0.75f);
    const float centre = (front ? 0.6f : 0.66f) * xo;
    const float start = front ? s.frontStart() : s.rearStart();
    const float zIn = start + s.capDepth(front, (centre - lamp.size.x * 0.5f) / xo, y);
    const float zOut = start + s.capDepth(front, (centre + lamp.size.x * 0.5f) / xo, y);
    // Sunk a little into the rounded end, standing out of it by a few centimetres.
    lamp.position = {centre, y, sign * (0.5f * (zIn + zOut) - 0.2f * lamp.size.z)};
    lamp.yaw = std::atan2(sign * (zIn - zOut), lamp.size.x) * 180 / kPi;
    return lamp;
}

}  // namespace

MeshData buildVehicleBody(const VehicleProfile& profile) {
    const BodyShape shape(profile);
    MeshData m;
    appendLoft(m, shape);
    appendRoofAndPillars(m, shape);
    m.recalculateNormals();
    m.recalculateBounds();
    return m;
}

MeshData buildVehicleGlass(const VehicleProfile& profile) {
    const BodyShape shape(profile);
    MeshData m;
    appendBox(m, {-1, 0, -1}, {1, 1, 1}, 6, 4, 10, Color{1, 1, 1, 1});
    const Color tint = profile.body.cabinColor;
    const Color sky = mixed(tint, Color{0.78f, 0.86f, 0.95f, 1}, 0.6f);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        m.colors[i] = mixed(tint, sky, m.positions[i].y * m.positions[i].y);
        m.positions[i] = cabinPoint(shape, m.positions[i]);
    }
    m.recalculateNormals();
    m.recalculateBounds();
    return m;
}

MeshData buildVehicleWheel(const VehicleBody& b) {
    constexpr int kSegments = 16;
    const float r = b.wheelRadius, hw = b.wheelWidth * 0.5f;
    const Color tyre{0.07f, 0.07f, 0.075f, 1}, rim{0.74f, 0.76f, 0.8f, 1};
    const Color hub{0.4f, 0.41f, 0.45f, 1}, barrel{0.12f, 0.12f, 0.13f, 1};
    MeshData m;
    // The tyre round from the outer face's rim lip to the inner face's, then the inner face
    // closed flat: it looks under the car.
    appendRevolved(m,
                   {{hw - 0.01f, 0.7f * r},
                    {hw, 0.8f * r},
                    {hw - 0.015f, 0.98f * r},
                    {hw - 0.05f, r},
                    {-hw + 0.05f, r},
                    {-hw + 0.015f, 0.98f * r},
                    {-hw, 0.8f * r},
                    {-hw, 0}},
                   kSegments, tyre);
    auto x = [&](float inset) { return hw - inset; };
    appendRevolved(m, {{x(0.01f), 0.7f * r}, {x(0.015f), 0.63f * r}}, kSegments, rim);
    appendRevolved(m, {{x(0.015f), 0.63f * r}, {x(0.06f), 0.6f * r}, {x(0.06f), 0}}, kSegments,
                   barrel);
    appendRevolved(m, {{x(0.03f), 0}, {x(0.03f), 0.16f * r}, {x(0.05f), 0.19f * r}}, 8, hub);
    // Five spokes standing proud of the dark barrel: what shows the wheel turning.
    for (int k = 0; k < 5; ++k) {
        const float a = float(k) / 5 * 2 * kPi, c = std::cos(a), sn = std::sin(a);
        auto at = [&](float radial, float across) {
            return Vec3{x(0.04f), radial * c - across * sn, radial * sn + across * c};
        };
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (Vec3 p : {at(0.15f * r, -0.08f * r), at(0.15f * r, 0.08f * r),
                       at(0.64f * r, 0.05f * r), at(0.64f * r, -0.05f * r)}) {
            m.positions.push_back(p);
            m.colors.push_back(rim);
        }
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    m.recalculateNormals();
    m.recalculateBounds();
    return m;
}

MeshData buildVehicleLamp(const LampPlacement& lamp) {
    return buildBox(lamp.size, 2, Color{1, 1, 1, 1});
}

LampPlacement headlightPlacement(const VehicleProfile& profile) {
    return placeLamp(BodyShape(profile), true);
}

LampPlacement taillightPlacement(const VehicleProfile& profile) {
    return placeLamp(BodyShape(profile), false);
}

}  // namespace engine
