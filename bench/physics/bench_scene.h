#pragma once

// The scene both halves of the benchmark build: a 20,000-triangle track, the player car, 50
// kinematic traffic boxes casting 3 rays each per frame and 200 trigger volumes.

#include <cmath>
#include <vector>

#include "platform/core/math.h"
#include "platform/mesh/mesh_builders.h"

namespace bench {

inline constexpr int kTrafficBoxes = 50;
inline constexpr int kTriggers = 200;
inline constexpr float kRayLength = 8;
inline constexpr float kStep = 0.02f;
inline constexpr float kTrackSize = 400;

// 100 × 100 cells, two triangles each, with gentle hills.
inline engine::MeshData trackMesh() {
    engine::MeshData m = engine::buildPlane({kTrackSize, kTrackSize}, 100, 100);
    for (auto& p : m.positions) p.y = 0.4f * std::sin(p.x * 0.05f) * std::cos(p.z * 0.04f);
    m.recalculateNormals();
    m.recalculateBounds();
    return m;
}

inline float trackHeight(float x, float z) {
    return 0.4f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

// Traffic drives along lanes in +z on the west side and wraps around; triggers stand across the
// lanes; the car circles on the east side, clear of the traffic.
inline engine::Vec3 trafficStart(int i) {
    float x = -190 + 2.2f * float(i);
    float z = -180 + float((i * 37) % 120);
    return {x, trackHeight(x, z) + 0.8f, z};
}
inline float trafficSpeed(int i) { return 8 + float(i % 5); }
inline engine::Vec3 triggerPosition(int i) {
    float x = -190 + 2.2f * float(i % kTrafficBoxes);
    float z = -160 + 80.0f * float(i / kTrafficBoxes);
    return {x, trackHeight(x, z) + 1.5f, z};
}
// Moves a box by one frame along its lane; returns its new position.
inline engine::Vec3 advance(engine::Vec3 p, int i) {
    p.z += trafficSpeed(i) * kStep;
    if (p.z > 180) p.z = -180;
    p.y = trackHeight(p.x, p.z) + 0.8f;
    return p;
}
// Where the car starts and how it is driven: a wide circle at part throttle.
inline constexpr float kCarThrottle = 0.35f;
inline constexpr float kCarSteer = 0.15f;

}  // namespace bench
