/*
 * Draws particle clouds in a real scene and judges them by the colour at the middle of the frame.
 * Each step compares a new picture with an earlier one of the same scene, so the order matters: a
 * cloud is cleared before the next is measured, and the box added in front stays for the later
 * steps.
 */
#include <gtest/gtest.h>

#include "platform/mesh/mesh_builders.h"
#include "platform/render/particle_emitter.h"
#include "tests/platform/render/gl_test_world.h"

namespace engine {
namespace {

using test::Image;
using test::Rgb;

struct ParticleWindowTest : test::GlRenderTest {
    // A still cloud of sprites a metre wide around `at`, in front of the camera at the origin.
    ParticleEmitter& cloud(const char* name, Vec3 at, Color color, bool additive) {
        GameObject& o = engine->scene().createObject(name);
        auto& e = o.addComponent<ParticleEmitter>();
        e.speed = 0;
        // Far longer than the few frames drawn, so all eight sprites are still alive when the
        // statistics are read.
        e.lifetime = 100;
        e.startSize = e.endSize = 1;
        e.startColor = e.endColor = color;
        e.additive = additive;
        e.maxParticles = 8;
        e.emitAt(at, 8);
        return e;
    }
    // A median over a small block keeps a stray pixel from deciding the result.
    Rgb centre(const Image& image) const {
        return image.median(kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3);
    }
};

TEST_F(ParticleWindowTest, SpritesBlendOverTheSceneAndHideBehindWhatIsInFront) {
    test::addCamera(*engine, "Cam", {0, 0, 0});
    test::addMesh(*engine, "Back", std::make_shared<MeshData>(buildBox({20, 20, 1})), "black",
                  {0, 0, 20});
    render->setSkybox(Material{"day_sky"});
    const Rgb plain = centre(draw(2));

    ParticleEmitter& glow = cloud("Glow", {0, 0, 5}, {1, 0.4f, 0, 0.8f}, true);
    const Rgb glowing = centre(draw());
    EXPECT_GT(glowing.r, plain.r + 150) << "the glow adds its colour";
    EXPECT_LE(std::abs(glowing.b - plain.b), 3) << "and no blue it has not got";
    EXPECT_EQ(render->stats().particles, 8);
    glow.clear();

    ParticleEmitter& smoke = cloud("Smoke", {0, 0, 5}, {1, 1, 1, 0.9f}, false);
    EXPECT_GT(centre(draw()).sum(), plain.sum() + 400) << "pale smoke covers the dark wall";

    // A box between the camera and the smoke: the smoke is depth-tested against it.
    test::addMesh(*engine, "Front", std::make_shared<MeshData>(buildBox({4, 4, 0.2f})), "black",
                  {0, 0, 2});
    // Taken with the smoke still there, then compared with the same view once it is cleared. It
    // also serves as the picture without particles for the last step.
    const Rgb hidden = centre(draw());
    smoke.clear();
    EXPECT_LE(hidden.distance(centre(draw())), 2) << "nothing of the smoke shows through";

    // This cloud is nearer than the box at z = 2, so depth cannot hide it; only the setting can.
    cloud("Near", {0, 0, 1}, {1, 1, 1, 0.9f}, false);
    render->settings().effects = false;
    EXPECT_LE(centre(draw()).distance(hidden), 2) << "with the effects off nothing is drawn";
    EXPECT_EQ(render->stats().particles, 0);
}

}  // namespace
}  // namespace engine
