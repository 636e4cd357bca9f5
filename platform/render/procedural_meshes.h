#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half sizes, metres
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

// Triangles in the object's local space, metres. Front faces are those whose
// cross(b - a, c - a) points along the outward normal (clockwise seen from outside in our
// left-handed world).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    void recalculateBounds();
};

// The shapes levels are built from, centred on the origin of their bounds, in one colour
// (the renderer multiplies it by the material's colour).
MeshData makeBox(Vec3 size = {1, 1, 1}, Color color = {});
// A wedge on a width × length base (x × z) rising along +z from nothing to `height`.
MeshData makeRamp(float width = 1, float height = 1, float length = 1, Color color = {});
// Upright along y, with flat caps.
MeshData makeCylinder(float radius = 0.5f, float height = 1, int segments = 24, Color color = {});
MeshData makeSphere(float radius = 0.5f, int segments = 24, int rings = 16, Color color = {});
// Flat on y = 0 facing up, width × length (x × z), cut into cells × cells quads.
MeshData makePlane(float width = 10, float length = 10, int cells = 1, Color color = {});

}  // namespace engine
