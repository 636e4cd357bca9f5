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

}  // namespace

void DentIndex::boxRun(std::span<const Vec3> vertices, std::size_t run) {
    const std::size_t first = run * kRun;
    const std::size_t last = std::min(first + kRun, m_count);
    Bounds b = kEmpty;
    for (std::size_t j = first; j < last; ++j) {
        const Vec3 v = vertices[m_order[j]];
        m_x[j] = v.x;
        m_y[j] = v.y;
        m_z[j] = v.z;
        grow(b, v);
    }
    setRunBox(run, b);
}

void DentIndex::setRunBox(std::size_t run, const Bounds& b) {
    for (int a = 0; a < 3; ++a) {
        m_runLo[a][run] = b.min[a];
        m_runHi[a][run] = b.max[a];
    }
}

Bounds DentIndex::runBox(std::size_t run) const {
    return {{m_runLo[0][run], m_runLo[1][run], m_runLo[2][run]},
            {m_runHi[0][run], m_runHi[1][run], m_runHi[2][run]}};
}

void DentIndex::boxGroup(std::size_t group) {
    const std::size_t first = group * kGroup;
    const std::size_t last = std::min(first + kGroup, m_runCount);
    Bounds b = kEmpty;
    for (std::size_t r = first; r < last; ++r) grow(b, runBox(r));
    m_groups[group] = b;
}

void DentIndex::build(std::span<const Vec3> vertices, std::uint64_t version) {
    m_order = curveOrder(vertices);
    m_runCount = (vertices.size() + kRun - 1) / kRun;
    m_groups.resize((m_runCount + kGroup - 1) / kGroup);
    for (int a = 0; a < 3; ++a) {
        m_runLo[a].assign(m_groups.size() * kGroup, 0.0f);
        m_runHi[a].assign(m_groups.size() * kGroup, 0.0f);
    }
    // Whole runs: the last one is padded with NaN, which is never within reach.
    const std::size_t padded = m_runCount * kRun;
    m_x.assign(padded, kNaN);
    m_y.assign(padded, kNaN);
    m_z.assign(padded, kNaN);
    m_count = vertices.size();
    m_order.resize(padded, 0);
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

namespace {

// One run of a straight-out dent on the index's own copy, in two loops over plain arrays that
// do not overlap, which the compiler makes vector code of: each vertex's move scale (0 out of
// reach), then the moves. A move of 0 leaves a coordinate as it was.
void moveRun(float* __restrict xs, float* __restrict ys, float* __restrict zs, Vec3 o, Vec3 s,
             float reach, float full, float floor, const glm::mat3& turn) {
    float k[DentIndex::kRun];
    for (std::size_t j = 0; j < DentIndex::kRun; ++j) {
        const float dx = xs[j] * s.x - o.x, dy = ys[j] * s.y - o.y, dz = zs[j] * s.z - o.z;
        const float sqr = dx * dx + dy * dy + dz * dz;
        const float scale = straightMoveScale(sqr, reach, full);
        k[j] = sqr < reach ? scale : 0.0f;
    }
    // The turn's rows as plain values: glm's checked indexing would be control flow in the loop.
    const Vec3 r0 = glm::row(turn, 0), r1 = glm::row(turn, 1), r2 = glm::row(turn, 2);
    for (std::size_t j = 0; j < DentIndex::kRun; ++j) {
        const float mx = (xs[j] * s.x - o.x) * k[j], my = (ys[j] * s.y - o.y) * k[j],
                    mz = (zs[j] * s.z - o.z) * k[j];
        xs[j] += r0.x * mx + r0.y * my + r0.z * mz;
        const float y = ys[j] + r1.x * mx + r1.y * my + r1.z * mz;
        ys[j] = k[j] > 0 ? aboveFloor(y, floor) : y;
        zs[j] += r2.x * mx + r2.y * my + r2.z * mz;
    }
}

}  // namespace

void DentIndex::dentStraight(std::span<Vec3> vertices, const DentPose& pose, const DentShape& shape,
                             Vec3 localOrigin, float force, std::uint64_t version) {
    const float reach = shape.sqrDemRange, full = shape.maxMoveDelta * clamp01(force);
    const glm::mat3 turn = straightTurn(pose);
    redoReached(
        [&](std::uint32_t run) {
            const std::size_t first = std::size_t(run) * kRun;
            moveRun(m_x.data() + first, m_y.data() + first, m_z.data() + first, localOrigin,
                    pose.bodyScale, reach, full, shape.floor, turn);
            // The copy back, and the run's box from its new positions.
            Bounds b = kEmpty;
            const std::size_t last = std::min(first + kRun, m_count);
            for (std::size_t j = first; j < last; ++j) {
                const Vec3 v{m_x[j], m_y[j], m_z[j]};
                vertices[m_order[j]] = v;
                grow(b, v);
            }
            setRunBox(run, b);
        },
        version);
}

Bounds DentIndex::bounds() const {
    if (m_groups.empty()) return {};
    Bounds b = kEmpty;
    for (const Bounds& g : m_groups) grow(b, g);
    return b;
}

namespace {

// sqrOutside for each of the group's runs starting at `first`, in one loop over the box arrays
// that the compiler makes vector code of.
void runGaps(const std::array<std::vector<float>, 3>& lo,
             const std::array<std::vector<float>, 3>& hi, std::size_t first, Vec3 s, Vec3 o,
             float* gaps) {
    const float *lx = lo[0].data() + first, *ly = lo[1].data() + first, *lz = lo[2].data() + first;
    const float *hx = hi[0].data() + first, *hy = hi[1].data() + first, *hz = hi[2].data() + first;
    for (std::size_t k = 0; k < DentIndex::kGroup; ++k) {
        const float dx = gap(lx[k] * s.x, hx[k] * s.x, o.x);
        const float dy = gap(ly[k] * s.y, hy[k] * s.y, o.y);
        const float dz = gap(lz[k] * s.z, hz[k] * s.z, o.z);
        gaps[k] = dx * dx + dy * dy + dz * dz;
    }
}

// The squared distances of a whole run's vertices from `o` in body-scaled units, in a loop the
// compiler makes vector code of; how many are within reach.
int runDistances(const float* xs, const float* ys, const float* zs, Vec3 o, Vec3 s, float reach,
                 float* sqrs) {
    int inReach = 0;
    for (std::size_t j = 0; j < DentIndex::kRun; ++j) {
        const float dx = xs[j] * s.x - o.x, dy = ys[j] * s.y - o.y, dz = zs[j] * s.z - o.z;
        sqrs[j] = dx * dx + dy * dy + dz * dz;
        inReach += sqrs[j] < reach ? 1 : 0;
    }
    return inReach;
}

}  // namespace

std::size_t DentIndex::reach(const DentPose& pose, const DentShape& shape, Vec3 originPos,
                             Vec3& localOrigin) {
    m_reached.clear();
    localOrigin = glm::inverse(pose.meshRotation) * (originPos - pose.meshPosition);
    const Vec3 o = localOrigin, s = pose.bodyScale;
    const float reach = shape.sqrDemRange;
    std::size_t total = 0;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        if (!(sqrOutside(m_groups[g], s, o) < reach)) continue;
        const std::size_t firstRun = g * kGroup;
        float gaps[kGroup];
        runGaps(m_runLo, m_runHi, firstRun, s, o, gaps);
        const std::size_t lastRun = std::min(firstRun + kGroup, m_runCount);
        for (std::size_t r = firstRun; r < lastRun; ++r) {
            if (!(gaps[r - firstRun] < reach)) continue;
            const std::size_t first = r * kRun;
            float sqrs[kRun];
            const int inReach = runDistances(m_x.data() + first, m_y.data() + first,
                                             m_z.data() + first, o, s, reach, sqrs);
            if (inReach == 0) continue;
            total += std::size_t(inReach);
            m_reached.push_back(static_cast<std::uint32_t>(r));
        }
    }
    return total;
}

void DentIndex::scan(const DentPose& pose, const DentShape& shape, Vec3 originPos, DentScan& out) {
    out.clear();
    reach(pose, shape, originPos, out.localOrigin);
    const Vec3 o = out.localOrigin, s = pose.bodyScale;
    const float reach = shape.sqrDemRange;
    for (std::uint32_t r : m_reached) {
        const std::size_t first = std::size_t(r) * kRun;
        float sqrs[kRun];
        runDistances(m_x.data() + first, m_y.data() + first, m_z.data() + first, o, s, reach, sqrs);
        out.makeRoom(kRun);
        // Every entry is written and kept by moving on: no branch on the ragged edge.
        std::uint32_t* index = out.m_index.data() + out.m_count;
        float* sqrOut = out.m_sqr.data() + out.m_count;
        std::size_t count = 0;
        for (std::size_t j = 0; j < kRun; ++j) {
            index[count] = m_order[first + j];
            sqrOut[count] = sqrs[j];
            count += sqrs[j] < reach ? 1 : 0;
        }
        out.m_count += count;
    }
}

}  // namespace game
