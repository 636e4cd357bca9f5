#include "game/interactions/dent_index.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_access.hpp>
#include <limits>

namespace game {

using engine::Bounds;
using engine::Vec3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr Bounds kEmpty{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
constexpr int kAxisBits = 10;

// Selects on plain floats: no branches, and a NaN coordinate never enters a box (a NaN
// vertex is never within reach either).
void grow(Bounds& b, Vec3 v) {
    b.min.x = v.x < b.min.x ? v.x : b.min.x;
    b.min.y = v.y < b.min.y ? v.y : b.min.y;
    b.min.z = v.z < b.min.z ? v.z : b.min.z;
    b.max.x = v.x > b.max.x ? v.x : b.max.x;
    b.max.y = v.y > b.max.y ? v.y : b.max.y;
    b.max.z = v.z > b.max.z ? v.z : b.max.z;
}

void grow(Bounds& b, const Bounds& other) {
    grow(b, other.min);
    grow(b, other.max);
}

// The bits of a 10-bit number spread to every third place.
std::uint32_t spread(std::uint32_t v) {
    v &= 0x3ff;
    v = (v | (v << 16)) & 0x030000ff;
    v = (v | (v << 8)) & 0x0300f00f;
    v = (v | (v << 4)) & 0x030c30c3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

std::uint32_t cell(float v, float low, float perUnit) {
    const float q = (v - low) * perUnit;
    constexpr float top = float((1 << kAxisBits) - 1);
    // NaN and anything outside fall to an end.
    return static_cast<std::uint32_t>(q > 0 ? (q < top ? q : top) : 0.0f);
}

// Vertex indices sorted by their Morton code in the mesh's box: a stable radix sort of
// (code, index) pairs, a few passes over the array instead of a comparison sort.
std::vector<std::uint32_t> curveOrder(std::span<const Vec3> vertices) {
    Bounds box = kEmpty;
    for (const Vec3& v : vertices) grow(box, v);
    const Vec3 size = box.max - box.min;
    const float cells = float(1 << kAxisBits);
    auto perUnit = [&](float extent) { return extent > 0 ? cells / extent : 0.0f; };
    const Vec3 scale{perUnit(size.x), perUnit(size.y), perUnit(size.z)};
    std::vector<std::uint64_t> keys(vertices.size()), spare(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3 v = vertices[i];
        const std::uint32_t code = spread(cell(v.x, box.min.x, scale.x)) |
                                   spread(cell(v.y, box.min.y, scale.y)) << 1 |
                                   spread(cell(v.z, box.min.z, scale.z)) << 2;
        keys[i] = std::uint64_t(code) << 32 | i;
    }
    constexpr int kDigit = 10;
    for (int shift = 32; shift < 32 + 3 * kAxisBits; shift += kDigit) {
        std::array<std::size_t, (1 << kDigit) + 1> start{};
        for (std::uint64_t k : keys) ++start[((k >> shift) & ((1 << kDigit) - 1)) + 1];
        for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
        for (std::uint64_t k : keys) spare[start[(k >> shift) & ((1 << kDigit) - 1)]++] = k;
        keys.swap(spare);
    }
    std::vector<std::uint32_t> order(vertices.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = std::uint32_t(keys[i]);
    return order;
}

// How far `at` lies outside the span between the ends `p` and `q` (either order), 0 inside.
inline float gap(float p, float q, float at) {
    const float low = p < q ? p : q, high = p < q ? q : p;
    const float below = low - at, above = at - high;
    const float d = below > above ? below : above;
    return d > 0 ? d : 0.0f;
}

// How far, squared, the point `o` lies outside box `b` taken to body-scaled units (a negative
// scale swaps its ends). Computed with the same products as the per-vertex test, so the box
// is never farther than any of its vertices.
inline float sqrOutside(const Bounds& b, Vec3 s, Vec3 o) {
    const Vec3 a = b.min * s, c = b.max * s;
    const float dx = gap(a.x, c.x, o.x), dy = gap(a.y, c.y, o.y), dz = gap(a.z, c.z, o.z);
    return dx * dx + dy * dy + dz * dz;
}

// The moves of one run of a straight-out dent on the index's own copy, in one loop over plain
// arrays that do not overlap, which the compiler makes vector code of; how many of its vertices
// are within reach. Those out of reach are selected out, not moved by 0, so they keep every
// bit (a NaN coordinate included). The arithmetic of those within reach is the reference's to
// the bit: drives are chaotic, and a dent rounded otherwise sends a car elsewhere.
int moveRun(float* __restrict xs, float* __restrict ys, float* __restrict zs, Vec3 o, Vec3 s,
            float reach, float full, float floor, const glm::mat3& turn) {
    // The turn's rows as plain values: glm's checked indexing would be control flow in the loop.
    const Vec3 r0 = glm::row(turn, 0), r1 = glm::row(turn, 1), r2 = glm::row(turn, 2);
    int inReach = 0;
    for (std::size_t j = 0; j < DentIndex::kRun; ++j) {
        const float dx = xs[j] * s.x - o.x, dy = ys[j] * s.y - o.y, dz = zs[j] * s.z - o.z;
        const float sqr = dx * dx + dy * dy + dz * dz;
        const float k = straightMoveScale(sqr, reach, full);
        const float mx = dx * k, my = dy * k, mz = dz * k;
        const bool keep = sqr < reach;
        xs[j] += keep ? r0.x * mx + r0.y * my + r0.z * mz : 0.0f;
        const float y = ys[j] + r1.x * mx + r1.y * my + r1.z * mz;
        ys[j] = keep ? aboveFloor(y, floor) : ys[j];
        zs[j] += keep ? r2.x * mx + r2.y * my + r2.z * mz : 0.0f;
        inReach += keep ? 1 : 0;
    }
    return inReach;
}

struct Extent {
    float low, high;
};

// The least and greatest of a run's values on one axis, kept in four lanes the compiler makes
// vector code of. Selects as in grow(): a NaN (the padding after the last vertex) never enters.
Extent extentOf(const float* v) {
    constexpr std::size_t kLanes = 4;
    float lo[kLanes] = {kInf, kInf, kInf, kInf}, hi[kLanes] = {-kInf, -kInf, -kInf, -kInf};
    for (std::size_t j = 0; j < DentIndex::kRun; j += kLanes) {
        for (std::size_t l = 0; l < kLanes; ++l) {
            lo[l] = v[j + l] < lo[l] ? v[j + l] : lo[l];
            hi[l] = v[j + l] > hi[l] ? v[j + l] : hi[l];
        }
    }
    const float lo01 = lo[0] < lo[1] ? lo[0] : lo[1], lo23 = lo[2] < lo[3] ? lo[2] : lo[3];
    const float hi01 = hi[0] > hi[1] ? hi[0] : hi[1], hi23 = hi[2] > hi[3] ? hi[2] : hi[3];
    return {lo01 < lo23 ? lo01 : lo23, hi01 > hi23 ? hi01 : hi23};
}

// sqrOutside for each run box of a group, in one loop over plain arrays that the compiler
// makes vector code of.
void runGaps(const float* __restrict lo, const float* __restrict hi, Vec3 s, Vec3 o,
             float* __restrict gaps) {
    constexpr std::size_t n = DentIndex::kGroup;
    for (std::size_t k = 0; k < n; ++k) {
        const float dx = gap(lo[k] * s.x, hi[k] * s.x, o.x);
        const float dy = gap(lo[n + k] * s.y, hi[n + k] * s.y, o.y);
        const float dz = gap(lo[2 * n + k] * s.z, hi[2 * n + k] * s.z, o.z);
        gaps[k] = dx * dx + dy * dy + dz * dz;
    }
}

// The squared distances of a whole run's vertices from `o` in body-scaled units, in a loop the
// compiler makes vector code of.
void runDistances(const float* xs, const float* ys, const float* zs, Vec3 o, Vec3 s, float* sqrs) {
    for (std::size_t j = 0; j < DentIndex::kRun; ++j) {
        const float dx = xs[j] * s.x - o.x, dy = ys[j] * s.y - o.y, dz = zs[j] * s.z - o.z;
        sqrs[j] = dx * dx + dy * dy + dz * dz;
    }
}

Vec3 localOriginOf(const DentPose& pose, Vec3 originPos) {
    return glm::inverse(pose.meshRotation) * (originPos - pose.meshPosition);
}

// Asks for every cache line of `object` ahead of its use.
template <class T>
void prefetch(const T& object) {
    const char* bytes = reinterpret_cast<const char*>(&object);
    for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(bytes + at);
}

}  // namespace

void DentIndex::boxRun(std::span<const Vec3> vertices, std::size_t run) {
    Run& r = m_runs[run];
    const std::size_t count = std::min(kRun, m_count - run * kRun);
    for (std::size_t j = 0; j < count; ++j) {
        const Vec3 v = vertices[r.order[j]];
        r.x[j] = v.x;
        r.y[j] = v.y;
        r.z[j] = v.z;
    }
    setRunBox(run, boxOf(r));
}

Bounds DentIndex::boxOf(const Run& run) {
    const Extent x = extentOf(run.x.data()), y = extentOf(run.y.data()), z = extentOf(run.z.data());
    return {{x.low, y.low, z.low}, {x.high, y.high, z.high}};
}

void DentIndex::setRunBox(std::size_t run, const Bounds& b) {
    // Named members, not glm's checked indexing, which would be control flow on every store.
    RunBoxes& boxes = m_runBoxes[run / kGroup];
    const std::size_t k = run % kGroup;
    boxes.lo[k] = b.min.x;
    boxes.lo[kGroup + k] = b.min.y;
    boxes.lo[2 * kGroup + k] = b.min.z;
    boxes.hi[k] = b.max.x;
    boxes.hi[kGroup + k] = b.max.y;
    boxes.hi[2 * kGroup + k] = b.max.z;
}

void DentIndex::boxGroup(std::size_t group) {
    // The boxes past the last run are empty (built so), so a group's sixteen are taken whole.
    static_assert(kGroup == kRun, "extentOf takes a run's count of values");
    const RunBoxes& boxes = m_runBoxes[group];
    const float* lo = boxes.lo.data();
    const float* hi = boxes.hi.data();
    m_groups[group] = {
        {extentOf(lo).low, extentOf(lo + kGroup).low, extentOf(lo + 2 * kGroup).low},
        {extentOf(hi).high, extentOf(hi + kGroup).high, extentOf(hi + 2 * kGroup).high}};
}

void DentIndex::build(std::span<const Vec3> vertices, std::uint64_t version) {
    const std::vector<std::uint32_t> order = curveOrder(vertices);
    m_count = vertices.size();
    m_runCount = (m_count + kRun - 1) / kRun;
    m_groups.resize((m_runCount + kGroup - 1) / kGroup);
    RunBoxes empty;
    empty.lo.fill(kInf);
    empty.hi.fill(-kInf);
    m_runBoxes.assign(m_groups.size(), empty);
    Run padding;
    padding.x.fill(kNaN);
    padding.y.fill(kNaN);
    padding.z.fill(kNaN);
    padding.order.fill(0);
    m_runs.assign(m_runCount, padding);
    for (std::size_t i = 0; i < m_count; ++i) m_runs[i / kRun].order[i % kRun] = order[i];
    for (std::size_t r = 0; r < m_runCount; ++r) boxRun(vertices, r);
    for (std::size_t g = 0; g < m_groups.size(); ++g) boxGroup(g);
    m_reached.clear();
    m_version = version;
    m_built = true;
}

template <class BoxRun>
void DentIndex::redoReached(BoxRun boxRun, std::uint64_t version) {
    std::size_t lastGroup = SIZE_MAX;
    for (std::uint32_t run : m_reached) {
        boxRun(run);
        // Runs were reached in order, so each group's runs come together.
        const std::size_t group = run / kGroup;
        if (group != lastGroup && lastGroup != SIZE_MAX) boxGroup(lastGroup);
        lastGroup = group;
    }
    if (lastGroup != SIZE_MAX) boxGroup(lastGroup);
    m_reached.clear();
    m_version = version;
}

void DentIndex::refresh(std::span<const Vec3> vertices, std::uint64_t version) {
    redoReached([&](std::uint32_t run) { boxRun(vertices, run); }, version);
}

template <class Visit>
void DentIndex::forRunsNear(Vec3 o, Vec3 s, float reach, Visit visit) {
    // First every run in reach, each asked of memory as it is found; then the visits. After a
    // collider rebuild the index has left the cache, and a visit at a time would wait for
    // each run's lines in turn.
    m_near.clear();
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        if (!(sqrOutside(m_groups[g], s, o) < reach)) continue;
        float gaps[kGroup];
        runGaps(m_runBoxes[g].lo.data(), m_runBoxes[g].hi.data(), s, o, gaps);
        const std::size_t runs = std::min(kGroup, m_runCount - g * kGroup);
        for (std::size_t k = 0; k < runs; ++k) {
            if (!(gaps[k] < reach)) continue;
            const std::size_t r = g * kGroup + k;
            prefetch(m_runs[r]);
            m_near.push_back(static_cast<std::uint32_t>(r));
        }
    }
    for (std::uint32_t r : m_near) visit(r);
}

std::size_t DentIndex::moveStraight(const DentPose& pose, const DentShape& shape, Vec3 originPos,
                                    float force) {
    m_reached.clear();
    const Vec3 o = localOriginOf(pose, originPos), s = pose.bodyScale;
    const float reach = shape.sqrDemRange, full = shape.maxMoveDelta * clamp01(force);
    const glm::mat3 turn = straightTurn(pose);
    std::size_t total = 0;
    forRunsNear(o, s, reach, [&](std::size_t r) {
        Run& run = m_runs[r];
        const int inReach =
            moveRun(run.x.data(), run.y.data(), run.z.data(), o, s, reach, full, shape.floor, turn);
        if (inReach == 0) return;
        total += std::size_t(inReach);
        m_reached.push_back(static_cast<std::uint32_t>(r));
    });
    return total;
}

void DentIndex::writeMoved(std::span<Vec3> vertices, std::uint64_t version) {
    redoReached(
        [&](std::uint32_t r) {
            const Run& run = m_runs[r];
            const std::size_t count = std::min(kRun, m_count - std::size_t(r) * kRun);
            for (std::size_t j = 0; j < count; ++j)
                vertices[run.order[j]] = Vec3{run.x[j], run.y[j], run.z[j]};
            setRunBox(r, boxOf(run));
        },
        version);
}

Bounds DentIndex::bounds() const {
    if (m_groups.empty()) return {};
    Bounds b = kEmpty;
    for (const Bounds& g : m_groups) grow(b, g);
    return b;
}

void DentIndex::scan(const DentPose& pose, const DentShape& shape, Vec3 originPos, DentScan& out) {
    out.clear();
    m_reached.clear();
    out.localOrigin = localOriginOf(pose, originPos);
    const Vec3 o = out.localOrigin, s = pose.bodyScale;
    const float reach = shape.sqrDemRange;
    forRunsNear(o, s, reach, [&](std::size_t r) {
        const Run& run = m_runs[r];
        float sqrs[kRun];
        runDistances(run.x.data(), run.y.data(), run.z.data(), o, s, sqrs);
        out.makeRoom(kRun);
        // Every entry is written and kept by moving on: no branch on the ragged edge.
        std::uint32_t* index = out.m_index.data() + out.m_count;
        float* sqrOut = out.m_sqr.data() + out.m_count;
        std::size_t count = 0;
        for (std::size_t j = 0; j < kRun; ++j) {
            index[count] = run.order[j];
            sqrOut[count] = sqrs[j];
            count += sqrs[j] < reach ? 1 : 0;
        }
        if (count == 0) return;
        out.m_count += count;
        m_reached.push_back(static_cast<std::uint32_t>(r));
    });
}

}  // namespace game
