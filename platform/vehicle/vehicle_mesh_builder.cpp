#include "platform/vehicle/vehicle_mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/mesh/mesh_builders.h"

namespace engine {

namespace {

// A gridded box from `lo` to `hi`, about `cell` metres per quad.
void appendGriddedBox(MeshData& m, Vec3 lo, Vec3 hi, float cell, Color color) {
    Vec3 size = hi - lo;
    auto cells = [cell](float edge) { return std::max(2, int(std::ceil(edge / cell))); };
    int nx = cells(size.x), ny = cells(size.y), nz = cells(size.z);
    const Vec3 X{size.x, 0, 0}, Y{0, size.y, 0}, Z{0, 0, size.z};
    appendGrid(m, {hi.x, lo.y, lo.z}, Y, Z, ny, nz, color);  // +x
    appendGrid(m, {lo.x, lo.y, lo.z}, Z, Y, nz, ny, color);  // -x
    appendGrid(m, {lo.x, hi.y, lo.z}, Z, X, nz, nx, color);  // +y
    appendGrid(m, {lo.x, lo.y, lo.z}, X, Z, nx, nz, color);  // -y
    appendGrid(m, {lo.x, lo.y, hi.z}, X, Y, nx, ny, color);  // +z
    appendGrid(m, {lo.x, lo.y, lo.z}, Y, X, ny, nx, color);  // -z
}

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

MeshData buildVehicleBody(const VehicleBody& b) {
    MeshData m;
    const float cell = b.length / float(b.detail);
    const float halfL = b.length * 0.5f, halfW = b.width * 0.5f;
    const float y0 = b.groundClearance, y1 = y0 + b.height;

    appendGriddedBox(m, {-halfW, y0, -halfL}, {halfW, y1, halfL}, cell, b.color);
    const std::size_t bodyEnd = m.positions.size();
    const float cabinHalfL = b.cabinLength * 0.5f;
    const float cabinHalfW = halfW * 0.92f;
    // The cabin starts a little inside the body so the two never show a gap.
    appendGriddedBox(m, {-cabinHalfW, y1 - 0.02f, b.cabinOffset - cabinHalfL},
                     {cabinHalfW, y1 + b.cabinHeight, b.cabinOffset + cabinHalfL}, cell,
                     b.cabinColor);

    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        Vec3& p = m.positions[i];
        if (i < bodyEnd) {
            float up = (p.y - y0) / b.height;  // 0 at the sill, 1 at the waist
            // Bonnet and boot slope down towards the ends.
            if (b.noseLength > 0 && p.z > halfL - b.noseLength)
                p.y -= b.noseDrop * up * smooth((p.z - (halfL - b.noseLength)) / b.noseLength);
            if (b.tailLength > 0 && p.z < -halfL + b.tailLength)
                p.y -= b.tailDrop * up * smooth((-halfL + b.tailLength - p.z) / b.tailLength);
            // Rounded corners in plan, and sides that lean in a little towards the top.
            float end = std::pow(std::abs(p.z) / halfL, 6.0f);
            p.x *= 1 - 0.12f * end - 0.06f * up * up;
            // The bottom edge is tucked in so the body does not look like a brick.
            if (up < 0.2f) p.x *= 1 - 0.05f * (1 - up / 0.2f);
        } else {
            float up = (p.y - (y1 - 0.02f)) / (b.cabinHeight + 0.02f);
            float along = (p.z - b.cabinOffset) / cabinHalfL;  // -1 rear .. 1 front
            p.x *= 1 - b.cabinTaper * up;
            // Windscreen and rear window: the roof's ends move inwards.
            if (along > 0) p.z -= b.windshieldRake * b.cabinLength * 0.5f * up * along;
            if (along < 0) p.z -= b.rearRake * b.cabinLength * 0.5f * up * along;
            // A slightly domed roof.
            if (up > 0.99f)
                p.y += 0.03f * (1 - along * along) * (1 - std::pow(p.x / cabinHalfW, 2.0f));
        }
    }
    m.recalculateNormals();
    m.recalculateBounds();
    return m;
}

MeshData buildVehicleWheel(const VehicleBody& b) {
    return buildCylinder(b.wheelRadius, b.wheelWidth, 16, Color{0.08f, 0.08f, 0.08f, 1});
}

}  // namespace engine
