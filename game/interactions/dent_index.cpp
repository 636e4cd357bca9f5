#include "game/interactions/dent_index.h"

#include <algorithm>

namespace game {

using engine::Bounds;
using engine::Vec3;

void DentIndex::boxRun(std::span<const Vec3> vertices, std::size_t run) {
    const std::size_t first = run * kRun;
    const std::size_t last = std::min(first + kRun, vertices.size());
    // Selects on plain floats: no branches, and no NaN from a mesh to worry about.
    float lx = vertices[first].x, ly = vertices[first].y, lz = vertices[first].z;
    float hx = lx, hy = ly, hz = lz;
    for (std::size_t i = first + 1; i < last; ++i) {
        const Vec3 v = vertices[i];
        lx = v.x < lx ? v.x : lx;
        ly = v.y < ly ? v.y : ly;
        lz = v.z < lz ? v.z : lz;
        hx = v.x > hx ? v.x : hx;
        hy = v.y > hy ? v.y : hy;
        hz = v.z > hz ? v.z : hz;
    }
    m_runs[run] = {{lx, ly, lz}, {hx, hy, hz}};
}

void DentIndex::build(std::span<const Vec3> vertices, std::uint64_t version) {
    m_runs.resize((vertices.size() + kRun - 1) / kRun);
    for (std::size_t r = 0; r < m_runs.size(); ++r) boxRun(vertices, r);
    m_count = vertices.size();
    m_version = version;
    m_built = true;
}

void DentIndex::refresh(std::span<const Vec3> vertices, const DentScan& moved,
                        std::uint64_t version) {
    std::size_t last = SIZE_MAX;
    for (std::size_t k = 0; k < moved.size(); ++k) {
        std::size_t run = moved.index(k) / kRun;
        if (run != last) boxRun(vertices, run);  // hits come in vertex order
        last = run;
    }
    m_version = version;
}

Bounds DentIndex::bounds() const {
    if (m_runs.empty()) return {};
    Bounds b = m_runs.front();
    for (const Bounds& r : m_runs) {
        b.min = glm::min(b.min, r.min);
        b.max = glm::max(b.max, r.max);
    }
    return b;
}

void DentIndex::scan(std::span<const Vec3> vertices, const DentPose& pose, const DentShape& shape,
                     Vec3 originPos, DentScan& out) const {
    out.clear();
    out.localOrigin = glm::inverse(pose.meshRotation) * (originPos - pose.meshPosition);
    const Vec3 o = out.localOrigin, s = pose.bodyScale;
    const float reach = shape.sqrDemRange;
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        // The run's box in body-scaled units (a negative scale swaps its ends), and how far the
        // impact point lies outside it. Computed with the same products as the per-vertex test,
        // so the box is never farther than any of its vertices.
        Vec3 a = m_runs[r].min * s, b = m_runs[r].max * s;
        Vec3 lo = glm::min(a, b), hi = glm::max(a, b);
        float dx = std::max({lo.x - o.x, 0.0f, o.x - hi.x});
        float dy = std::max({lo.y - o.y, 0.0f, o.y - hi.y});
        float dz = std::max({lo.z - o.z, 0.0f, o.z - hi.z});
        if (!(dx * dx + dy * dy + dz * dz < reach)) continue;
        const std::size_t first = r * kRun, last = std::min(first + kRun, vertices.size());
        out.makeRoom(last - first);
        for (std::size_t i = first; i < last; ++i) {
            Vec3 d = vertices[i] * s - o;
            float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
            out.put(static_cast<std::uint32_t>(i), sqr, sqr < reach);
        }
    }
}

}  // namespace game
