#include "platform/render/light_pool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// The pool is added over the road: any light left on its rim would draw the sheet's outline
// on the road, and the road 10 to 30 m ahead, where the driver looks, must get the most.
TEST(LightPool, LightFadesToNothingAtTheRimAndPeaksWhereTheDriverLooks) {
    const LightPoolShape shape;
    MeshData m = buildLightPool(shape);
    ASSERT_EQ(m.vertexCount(), static_cast<std::size_t>((shape.rows + 1) * (shape.columns + 1)));
    float peak = 0, peakAt = 0;
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
        const Vec3 p = m.positions[i];
        const float light = m.colors[i].r;
        const float along = p.z / shape.length;
        const float half = shape.nearHalf + (shape.farHalf - shape.nearHalf) * along;
        const bool rim = std::abs(std::abs(p.x) - half) < 1e-4f || along > 1 - 1e-4f;
        if (rim) {
            EXPECT_EQ(light, 0) << "at " << p.x << ", " << p.z;
        }
        EXPECT_GE(p.z, 0) << "it starts at the bumper";
        if (light > peak) peak = light, peakAt = p.z;
    }
    EXPECT_GT(peak, 0.9f);
    EXPECT_GE(peakAt, 8);
    EXPECT_LE(peakAt, 20);
    EXPECT_GT(lightPoolShare(30.0f / shape.length, 0), 0.2f) << "30 m ahead is still lit";
    EXPECT_GT(m.bounds.size().z, shape.length - 1e-3f);
}

}  // namespace
}  // namespace engine
