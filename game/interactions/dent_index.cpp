#include "game/interactions/dent_index.h"

#include <algorithm>
#include <array>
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

// How far, squared, the point `o` lies outside box `b` taken to body-scaled units (a negative
// scale swaps its ends). Computed with the same products as the per-vertex test, so the box
// is never farther than any of its vertices.
inline float sqrOutside(const Bounds& b, Vec3 s, Vec3 o) {
    const Vec3 a = b.min * s, c = b.max * s;
    auto gap = [](float p, float q, float at) {
        const float lo = p < q ? p : q, hi = p < q ? q : p;
        const float below = lo - at, above = at - hi;
        const float d = below > above ? below : above;
        return d > 0 ? d : 0.0f;
    };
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
    m_runs[run] = b;
}

void DentIndex::boxGroup(std::size_t group) {
    const std::size_t first = group * kGroup;
    const std::size_t last = std::min(first + kGroup, m_runs.size());
    Bounds b = kEmpty;
    for (std::size_t r = first; r < last; ++r) grow(b, m_runs[r]);
    m_groups[group] = b;
}

void DentIndex::build(std::span<const Vec3> vertices, std::uint64_t version) {
    m_order = curveOrder(vertices);
    m_runs.resize((vertices.size() + kRun - 1) / kRun);
    // Whole runs: the last one is padded with NaN, which is never within reach.
    const std::size_t padded = m_runs.size() * kRun;
    m_x.assign(padded, kNaN);
    m_y.assign(padded, kNaN);
    m_z.assign(padded, kNaN);
    m_count = vertices.size();
    m_order.resize(padded, 0);
    for (std::size_t r = 0; r < m_runs.size(); ++r) boxRun(vertices, r);
    m_groups.resize((m_runs.size() + kGroup - 1) / kGroup);
    for (std::size_t g = 0; g < m_groups.size(); ++g) boxGroup(g);
    m_reached.clear();
    m_version = version;
    m_built = true;
}

void DentIndex::refresh(std::span<const Vec3> vertices, std::uint64_t version) {
    std::size_t lastGroup = SIZE_MAX;
    for (std::uint32_t run : m_reached) {
        boxRun(vertices, run);
        // Runs were reached in order, so each group's runs come together.
        const std::size_t group = run / kGroup;
        if (group != lastGroup && lastGroup != SIZE_MAX) boxGroup(lastGroup);
        lastGroup = group;
    }
    if (lastGroup != SIZE_MAX) boxGroup(lastGroup);
    m_reached.clear();
    m_version = version;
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
    out.localOrigin = glm::inverse(pose.meshRotation) * (originPos - pose.meshPosition);
    const Vec3 o = out.localOrigin, s = pose.bodyScale;
    const float reach = shape.sqrDemRange;
    const std::uint32_t* order = m_order.data();
    const float *xs = m_x.data(), *ys = m_y.data(), *zs = m_z.data();
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        if (!(sqrOutside(m_groups[g], s, o) < reach)) continue;
        const std::size_t lastRun = std::min((g + 1) * kGroup, m_runs.size());
        for (std::size_t r = g * kGroup; r < lastRun; ++r) {
            if (!(sqrOutside(m_runs[r], s, o) < reach)) continue;
            const std::size_t first = r * kRun;
            // Distances first, over a whole run: the compiler makes vector code of it. Then the
            // entries, all at once for a run wholly in reach (most of them), one by one at the
            // edge.
            float sqrs[kRun];
            int inReach = 0;
            for (std::size_t j = 0; j < kRun; ++j) {
                const float dx = xs[first + j] * s.x - o.x, dy = ys[first + j] * s.y - o.y,
                            dz = zs[first + j] * s.z - o.z;
                sqrs[j] = dx * dx + dy * dy + dz * dz;
                inReach += sqrs[j] < reach ? 1 : 0;
            }
            if (inReach == 0) continue;
            out.makeRoom(kRun);
            std::uint32_t* index = out.m_index.data() + out.m_count;
            float* sqrOut = out.m_sqr.data() + out.m_count;
            if (inReach == int(kRun)) {
                std::copy(order + first, order + first + kRun, index);
                std::copy(sqrs, sqrs + kRun, sqrOut);
            } else {
                std::size_t count = 0;
                for (std::size_t j = 0; j < kRun; ++j) {
                    index[count] = order[first + j];
                    sqrOut[count] = sqrs[j];
                    count += sqrs[j] < reach ? 1 : 0;
                }
            }
            out.m_count += std::size_t(inReach);
            // Only runs with a vertex that moves need boxing again.
            m_reached.push_back(static_cast<std::uint32_t>(r));
        }
    }
}

}  // namespace game
