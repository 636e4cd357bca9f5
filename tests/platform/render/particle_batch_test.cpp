/*
 * Checks how the renderer's particle emitters and skid marks are turned into quads. Each test
 * places particles at known points, calls build on the live effects with a default view, and reads
 * back the covering and glowing vertex lists or the quad count. No frame runs between emitting and
 * building, so nothing ages or moves in between.
 */
#include "platform/render/particle_batch.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/particle_emitter.h"
#include "platform/render/skid_marks.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace engine::testing {
namespace {

// Emitters whose particles stand still where they are put, seen from the origin along +z.
class Batches : public test::EngineFixture<test::SceneText, test::Rendering> {
  protected:
    Batches() : EngineFixture(TEST_CONTENT_DIR) {
        load(R"([
          {"name": "Smoke", "components": [{"type": "ParticleEmitter", "speed": 0, "lifetime": 10, "startSize": 1, "endSize": 1, "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 1], "maxParticles": 5000}]},
          {"name": "Sparks", "components": [{"type": "ParticleEmitter", "speed": 0, "lifetime": 10, "additive": true, "maxParticles": 5000}]},
          {"name": "Marks", "components": [{"type": "SkidMarks"}]}
        ])");
    }
    ParticleEmitter& emitter(const char* path) { return component<ParticleEmitter>(path); }
    // The depth of a covering quad's centre along +z.
    float depthOf(const std::vector<ParticleBatch::Vertex>& v, std::size_t quad) const {
        float z = 0;
        // A quad is four consecutive vertices, so quad 3 is vertices 12 to 15.
        for (std::size_t i = 0; i < 4; ++i) z += v[quad * 4 + i].position[2];
        return z / 4;
    }
    ParticleBatch batch;
    ParticleBatch::View view;
};

TEST_F(Batches, MarksGoFirstThenCoveringSpritesBackToFrontAndGlowsApart) {
    // Emitted out of depth order, so the 20, 10, 5 expected below has to come from sorting.
    for (float z : {5.0f, 20.0f, 10.0f}) emitter("Smoke").emitAt(Vec3(0, 0, z), 1);
    emitter("Sparks").emitAt(Vec3(0, 0, 3), 2);
    SkidMarks& marks = component<SkidMarks>("Marks");
    marks.extend(0, Vec3(0, 0, 30), Vec3(0, 1, 0), 1);
    // A strip needs two points to make a quad: these two, 1 m apart, give one centred at z = 30.5.
    marks.extend(0, Vec3(0, 0, 31), Vec3(0, 1, 0), 1);
    batch.build(render->effects(), view);
    ASSERT_EQ(batch.covering().size(), 4u * 4);
    EXPECT_NEAR(depthOf(batch.covering(), 0), 30.5f, 1e-3f) << "the mark, under everything";
    EXPECT_NEAR(depthOf(batch.covering(), 1), 20, 1e-3f);
    EXPECT_NEAR(depthOf(batch.covering(), 2), 10, 1e-3f);
    EXPECT_NEAR(depthOf(batch.covering(), 3), 5, 1e-3f);
    EXPECT_EQ(batch.glowing().size(), 2u * 4);
    EXPECT_EQ(batch.quads(), 6);
    // A sprite faces the camera: its corners spread along the view's right and up.
    const auto& v = batch.covering();
    // Quad 3 is the nearest sprite. Its corners 0 and 2 are opposite, so they differ by the start
    // size of 1 along both axes.
    EXPECT_NEAR(v[4 * 3 + 2].position[0] - v[4 * 3 + 0].position[0], 1, 1e-4f);
    EXPECT_NEAR(v[4 * 3 + 2].position[1] - v[4 * 3 + 0].position[1], 1, 1e-4f);
}

TEST_F(Batches, WhatIsHiddenOrBehindTheCameraIsNotDrawn) {
    emitter("Smoke").emitAt(Vec3(0, 0, -5), 3);  // behind the camera
    emitter("Sparks").emitAt(Vec3(0, 0, 5), 3);
    // These sparks are in front of the camera, so only their inactive object can keep them out.
    emitter("Sparks").gameObject().setActive(false);
    batch.build(render->effects(), view);
    EXPECT_EQ(batch.quads(), 0);
}

TEST_F(Batches, AFrameDrawsAtMostTheCapOfQuads) {
    // The smoke alone asks for the whole cap; the 100 sparks push the total past it.
    emitter("Smoke").emitAt(Vec3(0, 0, 5), ParticleBatch::kMaxQuads);
    emitter("Sparks").emitAt(Vec3(0, 0, 5), 100);
    batch.build(render->effects(), view);
    EXPECT_EQ(batch.quads(), ParticleBatch::kMaxQuads);
}

}  // namespace
}  // namespace engine::testing
