#pragma once

// The arithmetic of a crash dent, apart from the component so that tests and the benchmark
// can run both forms on the same vertices.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace game {

// Where one dented mesh stands. The body's scale, not the mesh holder's, is applied to the
// vertices, and moves are turned back by the body's rotation, not the holder's: that is how
// the dent has always read them, and tuned content depends on it.
struct DentPose {
    engine::Vec3 bodyPosition{0, 0, 0};  // world
    engine::Quat bodyRotation{1, 0, 0, 0};
    engine::Vec3 bodyScale{1, 1, 1};     // local scale of the body's own object
    engine::Vec3 meshPosition{0, 0, 0};  // world position of the mesh holder's object
    engine::Quat meshRotation{1, 0, 0, 0};
};

struct DentShape {
    float maxMoveDelta = 1;          // units a vertex at the impact point moves at force 1
    float sqrDemRange = 0.25f;       // squared units; vertices strictly closer move
    float impactDirManipulator = 0;  // 0: away from the impact point, 1: flat towards the body
    // The mesh's own height (its y, before the body's scale) that no moved vertex goes below:
    // its lowest point before the first dent. Straight away from a hit on the side, the
    // vertices under the impact point move down, and a body pushed through its own floor
    // rests on the road beside its wheels and drags. -infinity: no floor.
    float floor = -std::numeric_limits<float>::infinity();
};

// A moved vertex's height, kept off the floor. A select, so the loops stay vector code.
inline float aboveFloor(float y, float floor) { return y > floor ? y : floor; }

// The written form: every vertex taken to world space and compared with the impact point.
// Kept as the reference that the fast form is checked against. Returns the vertices within
// reach (a vertex at the impact point is within reach but stays).
int dentVerticesReference(std::span<engine::Vec3> vertices, const DentPose& pose,
                          const DentShape& shape, engine::Vec3 originPos, float force);

// The vertices within reach of an impact (each once, in vertex order from scanDent), with their
// squared distances from the impact point, one array per quantity so the dent's arithmetic runs
// over them as plain loops.
class DentScan {
  public:
    engine::Vec3 localOrigin{0, 0, 0};  // the impact point in the mesh's axes, body-scaled

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    std::uint32_t index(std::size_t k) const { return m_index[k]; }
    float sqrDistance(std::size_t k) const { return m_sqr[k]; }

    void clear() { m_count = 0; }
    // Room for `more` entries after the ones kept so far.
    void makeRoom(std::size_t more);
    // Writes an entry after the kept ones and keeps it when `keep`: no branch to mispredict
    // on the ragged edge of the reach. Needs room (makeRoom).
    void put(std::uint32_t i, float sqr, bool keep) {
        m_index[m_count] = i;
        m_sqr[m_count] = sqr;
        m_count += keep ? 1 : 0;
    }

  private:
    friend class DentIndex;
    friend void applyDent(std::span<engine::Vec3>, const DentPose&, const DentShape&, DentScan&,
                          float);
    std::vector<std::uint32_t> m_index;
    std::vector<float> m_sqr;
    std::vector<float> m_scale;  // the move per unit of offset, filled by applyDent
    std::size_t m_count = 0;
};

// The same dent with the impact point taken into the mesh's space once: |w - origin| is
// |v * scale - localOrigin|, since the holder's rotation keeps lengths. `scanDent` finds the
// vertices within reach without writing (so an untouched mesh keeps sharing its asset),
// `applyDent` moves them. The same results as the reference to float rounding.
void scanDent(std::span<const engine::Vec3> vertices, const DentPose& pose, const DentShape& shape,
              engine::Vec3 originPos, DentScan& out);
void applyDent(std::span<engine::Vec3> vertices, const DentPose& pose, const DentShape& shape,
               DentScan& scan, float force);

// Lengths at or below this count as zero: no direction to move along.
inline constexpr float kZeroLength = 0.00001f;

// NaN (a zero collision-strength setting over a zero strength) counts as 0: no dent.
inline float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }

// A move straight away from the impact point is the vertex's offset from it (body-scaled, in
// the mesh's axes) times this, for the offset's squared length `sqr`: amount / length, 0 at
// the impact point itself. `full` is the move at the impact point. Plain values and selects,
// so loops over it become vector code.
inline float straightMoveScale(float sqr, float reach, float full) {
    float t = sqr / reach;
    t = t < 1.0f ? t : 1.0f;
    const float amount = full * (1 - t);
    const float length = __builtin_sqrtf(sqr);
    const bool moves = length > kZeroLength;
    const float ratio = amount / (moves ? length : 1.0f);
    return moves ? ratio : 0.0f;
}
// That offset, turned by the holder's rotation and back by the body's, is the vertex's move.
inline glm::mat3 straightTurn(const DentPose& pose) {
    return glm::mat3_cast(glm::inverse(pose.bodyRotation) * pose.meshRotation);
}

// Vector slerp: directions turn along the great circle, lengths blend linearly.
engine::Vec3 slerpVector(engine::Vec3 from, engine::Vec3 to, float t);
// Zero for a vector of length 0.00001 or less.
engine::Vec3 normalizeOrZero(engine::Vec3 v);

}  // namespace game
