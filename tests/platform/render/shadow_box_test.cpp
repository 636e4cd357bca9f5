#include "platform/render/gl/shadow_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

using gl::ShadowBox;

const Vec3 kSun = glm::normalize(Vec3(0.4f, 0.8f, -0.3f));
constexpr float kDistance = 50;  // the view needs a 50 m square: 25 m around its centre
constexpr int kTexels = 1024;

// A chase camera's path: along a curve at 25 m/s, 60 frames a second, for 10 s.
struct Pose {
    Vec3 eye, forward;
};
std::vector<Pose> drive() {
    std::vector<Pose> path;
    for (int i = 0; i < 600; ++i) {
        float t = static_cast<float>(i) / 60;
        float heading = 0.3f * t;
        Vec3 forward(std::sin(heading), -0.2f, std::cos(heading));
        path.push_back({Vec3(40 * (1 - std::cos(heading)), 10 + t, 40 * std::sin(heading)) * 2.0f,
                        glm::normalize(forward)});
    }
    return path;
}

// Where a world point falls in the box: x and y from 0 to the box's texels.
Vec2 texelOf(const ShadowBox& box, Vec3 p) {
    Vec4 c = box.viewProjection() * Vec4(p, 1);
    return (Vec2(c) * 0.5f + 0.5f) * static_cast<float>(box.size());
}

TEST(ShadowBoxTest, TheViewsSquareStaysInsideTheBoxOnEveryFrame) {
    struct Case {
        const char* name;
        float reach;
        int maxMoves;
    };
    const Case cases[] = {
        // A box fitted to the view alone moves whenever the view does.
        {"fitted", 1.0f, 600},
        // A larger box moves only when the view leaves it: a few times a second at 25 m/s.
        {"reaching", 1.25f, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowBox box;
        int moves = 0;
        for (const Pose& p : drive()) {
            if (box.fit(p.eye, p.forward, kSun, kDistance, kTexels, c.reach)) ++moves;
            // The corners of the square the view needs, across the light, land inside the map
            // (up to the half texel a box on the world's texel grid can miss it by; the map's
            // outermost ring is lit anyway).
            Vec3 centre = p.eye + p.forward * (kDistance / 2);
            Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), kSun));
            Vec3 up = glm::cross(kSun, right);
            for (Vec3 corner : {right + up, right - up, -right + up, -right - up}) {
                Vec2 t = texelOf(box, centre + corner * (kDistance / 2));
                ASSERT_GE(std::min(t.x, t.y), -0.51f);
                ASSERT_LE(std::max(t.x, t.y), static_cast<float>(box.size()) + 0.51f);
            }
        }
        EXPECT_LE(moves, c.maxMoves);
        EXPECT_GE(moves, 2);
        // The texels keep the size asked for over the part the view needs.
        EXPECT_NEAR(box.texel(), kDistance / kTexels, 1e-5f);
        EXPECT_EQ(box.size(), static_cast<int>(std::lround(kTexels * c.reach)));
    }
}

TEST(ShadowBoxTest, TheTexelGridStaysWhereTheWorldIsWhenTheBoxMoves) {
    // Shadow edges crawl when a moved box samples the world between its old texels: every
    // placement must put a fixed world point at the same fraction of a texel.
    ShadowBox box;
    const Vec3 post(3.3f, 1.7f, 12.9f);
    Vec2 first(0);
    int placements = 0;
    for (const Pose& p : drive()) {
        if (!box.fit(p.eye, p.forward, kSun, kDistance, kTexels, 1.0f)) continue;
        Vec2 t = texelOf(box, post);
        Vec2 fraction = t - glm::floor(t);
        if (placements++ == 0) first = fraction;
        ASSERT_NEAR(fraction.x, first.x, 2e-2f) << "placement " << placements;
        ASSERT_NEAR(fraction.y, first.y, 2e-2f) << "placement " << placements;
    }
    EXPECT_GT(placements, 100);
}

TEST(ShadowBoxTest, ANewLightOrTexelCountPlacesANewBox) {
    ShadowBox box;
    const Vec3 eye(0, 5, 0), forward(0, 0, 1);
    EXPECT_TRUE(box.fit(eye, forward, kSun, kDistance, kTexels, 1.25f));
    // The same view again keeps the box.
    EXPECT_FALSE(box.fit(eye, forward, kSun, kDistance, kTexels, 1.25f));
    EXPECT_TRUE(box.fit(eye, forward, Vec3(0, 1, 0), kDistance, kTexels, 1.25f));
    EXPECT_TRUE(box.fit(eye, forward, Vec3(0, 1, 0), kDistance, 2048, 1.25f));
    EXPECT_TRUE(box.fit(eye, forward, Vec3(0, 1, 0), 80, 2048, 1.25f));
    box.reset();
    EXPECT_TRUE(box.fit(eye, forward, Vec3(0, 1, 0), 80, 2048, 1.25f));
}

}  // namespace
}  // namespace engine
