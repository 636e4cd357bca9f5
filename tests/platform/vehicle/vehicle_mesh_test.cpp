#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/vehicle/vehicle_garage.h"
#include "platform/vehicle/vehicle_mesh_builder.h"
#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

const std::vector<VehicleProfile>& profiles() {
    static const VehicleGarage garage = [] {
        auto g = VehicleGarage::load(TEST_CONTENT_DIR);
        EXPECT_TRUE(g) << g.error();
        return g ? std::move(g.value()) : VehicleGarage{};
    }();
    return garage.vehicles();
}

// Seen from any side, nothing of the body may lie in the room a wheel's tyre takes between
// resting on the road and the top of its spring's travel: a vertex inside the tyre's column
// that is lower than the tyre's top there means the tyre shows through the body. The arch
// must also be there: the body covers each wheel from above.
TEST(VehicleMeshTest, EveryWheelStaysUnderItsArchFromRestToFullCompression) {
    ASSERT_EQ(profiles().size(), 6u);
    for (const VehicleProfile& p : profiles()) {
        SCOPED_TRACE(p.name);
        const VehicleBody& b = p.body;
        MeshData body = buildVehicleBody(p);
        body.append(buildVehicleGlass(p));
        const float r = b.wheelRadius;
        const struct {
            const char* name;
            float rise;
        } travels[] = {{"at rest", 0}, {"fully compressed", wheelRise(p.handling)}};
        for (int w = 0; w < 4; ++w) {
            const float wx = (w % 2 == 0 ? -0.5f : 0.5f) * b.track;
            const float wz = (w < 2 ? 0.5f : -0.5f) * b.wheelbase;
            for (const auto& travel : travels) {
                SCOPED_TRACE(std::string(w < 2 ? "front " : "rear ") + travel.name);
                int over = 0;
                float clearance = std::numeric_limits<float>::max();
                for (Vec3 v : body.positions) {
                    const float dz = v.z - wz;
                    if (std::abs(v.x - wx) > b.wheelWidth * 0.5f || std::abs(dz) >= r) continue;
                    const float tyreTop = r + travel.rise + std::sqrt(r * r - dz * dz);
                    clearance = std::min(clearance, v.y - tyreTop);
                    ++over;
                }
                EXPECT_GT(over, 20) << "no arch over the wheel";
                EXPECT_GE(clearance, 0.02f);
            }
        }
    }
}

// How far out the body's surface reaches at (x, y) looking along z, times `outwards`: the
// furthest of the triangles that cover the point seen from the front (or the back).
float surfaceAt(const MeshData& m, float x, float y, float outwards) {
    float best = -std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        const float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(d) < 1e-9f) continue;
        const float s = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / d;
        const float t = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / d;
        if (s < 0 || t < 0 || s + t > 1) continue;
        best = std::max(best, (a.z + s * (b.z - a.z) + t * (c.z - a.z)) * outwards);
    }
    return best;
}

// A lamp stands out of the rounded nose or tail by a few centimetres all across its face: sunk
// in, it would not show; standing off, it would float in front of the car.
TEST(VehicleMeshTest, LampsSitOnTheBodysEndsFacingOutwards) {
    for (const VehicleProfile& p : profiles()) {
        SCOPED_TRACE(p.name);
        const MeshData body = buildVehicleBody(p);
        const struct {
            const char* name;
            LampPlacement lamp;
            float outwards;  // +1 on the nose, -1 on the tail
        } lamps[] = {{"headlight", headlightPlacement(p), 1},
                     {"taillight", taillightPlacement(p), -1}};
        for (const auto& l : lamps) {
            SCOPED_TRACE(l.name);
            const Vec3 c = l.lamp.position, size = l.lamp.size;
            EXPECT_GT(c.x, 0.3f * p.body.width * 0.5f) << "the right-hand lamp, off the middle";
            EXPECT_GT(c.y, p.body.groundClearance);
            const float yaw = glm::radians(l.lamp.yaw);
            // The lamp's face across its width: the body there must lie between its back and
            // its front.
            for (float along : {-0.45f, 0.0f, 0.45f}) {
                const Vec3 side{std::cos(yaw), 0, -std::sin(yaw)};
                const Vec3 at = c + side * (along * size.x);
                const float surface = surfaceAt(body, at.x, at.y, l.outwards);
                const float front = at.z * l.outwards + size.z * 0.5f;
                const float back = at.z * l.outwards - size.z * 0.5f;
                EXPECT_GT(front, surface + 0.005f) << "sunk in at " << along;
                EXPECT_LT(front, surface + 0.08f) << "standing off at " << along;
                EXPECT_LT(back, surface) << "floating at " << along;
            }
        }
    }
}

}  // namespace
}  // namespace engine::test
