#include "game/interactions/mesh_dent.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

Vec3 moveOf(Vec3 e, Vec3 flat, const DentShape& shape, float amount, const Quat& bodyInverse) {
    Vec3 direction = normalizeOrZero(slerpVector(e, flat, shape.impactDirManipulator));
    return bodyInverse * (direction * amount);
}

constexpr std::size_t kBlock = 8;

// amount / length for each squared distance, 0 at the impact point itself. Blocks of a fixed
// length, plain values and selects only, and arrays that do not overlap: the compiler turns
// it into vector code at the project's optimisation level.
void moveScales(const float* __restrict sqr, float* __restrict scale, std::size_t padded,
                float reach, float full) {
    for (std::size_t b = 0; b < padded; b += kBlock) {
        for (std::size_t j = 0; j < kBlock; ++j)
            scale[b + j] = straightMoveScale(sqr[b + j], reach, full);
    }
}

}  // namespace

Vec3 normalizeOrZero(Vec3 v) {
    float length = glm::length(v);
    return length > kZeroLength ? v / length : Vec3(0);
}

Vec3 slerpVector(Vec3 from, Vec3 to, float t) {
    t = clamp01(t);
    if (t <= 0) return from;
    if (t >= 1) return to;
    float fromLength = glm::length(from), toLength = glm::length(to);
    if (fromLength <= kZeroLength || toLength <= kZeroLength) return glm::mix(from, to, t);
    Vec3 a = from / fromLength, b = to / toLength;
    float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(cosine) * t;
    Vec3 across = b - a * cosine;
    if (glm::length(across) <= kZeroLength) {
        // Parallel: nothing to turn. Opposite: any great circle will do; take one through a
        // world axis that is not along the vector.
        if (cosine > 0) return a * glm::mix(fromLength, toLength, t);
        Vec3 axis = std::abs(a.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        across = glm::cross(glm::cross(a, axis), a);
    }
    across = glm::normalize(across);
    Vec3 direction = a * std::cos(angle) + across * std::sin(angle);
    return direction * glm::mix(fromLength, toLength, t);
}

int dentVerticesReference(std::span<Vec3> vertices, const DentPose& pose, const DentShape& shape,
                          Vec3 originPos, float force) {
    force = clamp01(force);
    const Quat bodyInverse = glm::inverse(pose.bodyRotation);
    int moved = 0;
    for (Vec3& v : vertices) {
        Vec3 s = v * pose.bodyScale;
        Vec3 w = pose.meshPosition + pose.meshRotation * s;
        Vec3 e = w - originPos;
        float sqr = glm::dot(e, e);
        if (!(sqr < shape.sqrDemRange)) continue;
        float t = clamp01(sqr / shape.sqrDemRange);
        float amount = shape.maxMoveDelta * (force * (1 - t));
        Vec3 flat = pose.bodyPosition - w;
        flat.y = 0;
        v += moveOf(e, flat, shape, amount, bodyInverse);
        v.y = aboveFloor(v.y, shape.floor);
        ++moved;
    }
    return moved;
}

void DentScan::makeRoom(std::size_t more) {
    const std::size_t need = m_count + more;
    if (m_index.size() >= need) return;
    const std::size_t size = std::max(need, 2 * m_index.size());
    m_index.resize(size);
    m_sqr.resize(size);
}

void scanDent(std::span<const Vec3> vertices, const DentPose& pose, const DentShape& shape,
              Vec3 originPos, DentScan& out) {
    out.clear();
    out.localOrigin = glm::inverse(pose.meshRotation) * (originPos - pose.meshPosition);
    const Vec3 o = out.localOrigin, scale = pose.bodyScale;
    const float reach = shape.sqrDemRange;
    constexpr std::size_t kStretch = 256;
    for (std::size_t first = 0; first < vertices.size(); first += kStretch) {
        const std::size_t last = std::min(first + kStretch, vertices.size());
        out.makeRoom(last - first);
        for (std::size_t i = first; i < last; ++i) {
            Vec3 d = vertices[i] * scale - o;
            float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
            out.put(static_cast<std::uint32_t>(i), sqr, sqr < reach);
        }
    }
}

void applyDent(std::span<Vec3> vertices, const DentPose& pose, const DentShape& shape,
               DentScan& scan, float force) {
    force = clamp01(force);
    const std::size_t n = scan.size();
    if (n == 0) return;
    const Quat bodyInverse = glm::inverse(pose.bodyRotation);
    if (shape.impactDirManipulator > 0) {
        // Turned towards the body: the per-vertex world form, for the few vertices in reach.
        for (std::size_t k = 0; k < n; ++k) {
            Vec3& v = vertices[scan.m_index[k]];
            float t = clamp01(scan.m_sqr[k] / shape.sqrDemRange);
            float amount = shape.maxMoveDelta * (force * (1 - t));
            Vec3 s = v * pose.bodyScale;
            Vec3 w = pose.meshPosition + pose.meshRotation * s;
            Vec3 e = pose.meshRotation * (s - scan.localOrigin);
            Vec3 flat = pose.bodyPosition - w;
            flat.y = 0;
            v += moveOf(e, flat, shape, amount, bodyInverse);
            v.y = aboveFloor(v.y, shape.floor);
        }
        return;
    }
    // Straight away from the impact point: each move is the vertex's offset scaled by
    // amount / length, turned by the holder's rotation and back by the body's. The scales are
    // one vector loop over the arrays, the turn and the write one short loop over the
    // vertices in reach.
    const std::size_t padded = (n + kBlock - 1) / kBlock * kBlock;
    scan.makeRoom(padded - n);
    scan.m_scale.resize(std::max(scan.m_scale.size(), padded));
    for (std::size_t k = n; k < padded; ++k) scan.m_sqr[k] = 0;
    moveScales(scan.m_sqr.data(), scan.m_scale.data(), padded, shape.sqrDemRange,
               shape.maxMoveDelta * force);
    const float* scale = scan.m_scale.data();
    const glm::mat3 turn = straightTurn(pose);
    for (std::size_t k = 0; k < n; ++k) {
        Vec3& v = vertices[scan.m_index[k]];
        v += turn * ((v * pose.bodyScale - scan.localOrigin) * scale[k]);
        v.y = aboveFloor(v.y, shape.floor);
    }
}

}  // namespace game
