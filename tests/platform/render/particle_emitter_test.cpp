/*
 * Runs single emitters through fixed 1/60 s frames and compares the number, place and speed of
 * their live particles with values worked out by hand. Each case loads a small scene from text
 * with just the fields it needs, steps time, then reads the emitter's particle list. Between them
 * the tests cover births from the rate, bursts, ageing, motion, and the two ways of dropping
 * everything: the effects setting and hiding the object.
 */
#include "platform/render/particle_emitter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/render.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace engine::testing {
namespace {

class Emitters : public test::EngineFixture<test::SceneText, test::Rendering> {
  protected:
    Emitters() : EngineFixture(TEST_CONTENT_DIR) {}

    // `fields` is the inside of a JSON object without its braces. The comma is added only when
    // there are fields, as a trailing one would not be valid JSON.
    ParticleEmitter& emitterWith(const std::string& fields) {
        load(R"([{"name": "E", "components": [{"type": "ParticleEmitter")" +
             (fields.empty() ? "" : ", " + fields) + "}]}]");
        return component<ParticleEmitter>("E");
    }
    // Frames of 1/60 s for `seconds`.
    void run(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(Emitters, RateSpawnsUntilTheLifetimeBalancesItAndTheCapHolds) {
    struct Case {
        const char* name;
        const char* fields;
        float seconds;
        int expected;
    };
    const Case cases[] = {
        // A second at 30 a second: 30 born, none yet old enough to die.
        {"rate",
         R"("emitting": true, "rate": 30, "lifetime": 2, "lifetimeSpread": 0, "maxParticles": 500)",
         1, 30},
        // After three lifetimes of half a second the births and deaths balance at rate × life.
        {"balance",
         R"("emitting": true, "rate": 40, "lifetime": 0.5, "lifetimeSpread": 0, "maxParticles": 500)",
         1.5f, 20},
        // However long it runs, the cap is the most alive at once.
        {"cap", R"("emitting": true, "rate": 100, "lifetime": 5, "maxParticles": 25)", 2, 25},
        // Not emitting: the rate gives nothing.
        {"off", R"("rate": 100, "lifetime": 5)", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEmitter& e = emitterWith(c.fields);
        run(c.seconds);
        // One particle of slack, as a birth or death may fall on either side of the last frame.
        EXPECT_NEAR(static_cast<int>(e.particles().size()), c.expected, 1);
    }
}

TEST_F(Emitters, IntensityScalesTheRate) {
    ParticleEmitter& e =
        emitterWith(R"("emitting": true, "rate": 60, "lifetime": 10, "maxParticles": 500)");
    // A quarter of 60 a second for two seconds is 30.
    e.setIntensity(0.25f);
    run(2);
    EXPECT_NEAR(static_cast<int>(e.particles().size()), 30, 1);
    e.setIntensity(0);
    run(1);
    EXPECT_NEAR(static_cast<int>(e.particles().size()), 30, 1) << "none at no intensity";
}

TEST_F(Emitters, BurstParticlesDieAtTheirLifetimeAndFallUnderGravity) {
    ParticleEmitter& e = emitterWith(
        R"("lifetime": 0.5, "lifetimeSpread": 0, "speed": 5, "speedSpread": 0, "spread": 0, "gravity": 10)");
    e.emitAt(Vec3(0, 1, 0), 10);
    ASSERT_EQ(e.particles().size(), 10u);
    frames(15);  // a quarter of a second: up at 5 m/s, slowed to 2.5 m/s
    ASSERT_EQ(e.particles().size(), 10u);
    // At t = 0.25 the height is 1 + 1.25 - 0.3125 = 1.9375; the tolerance leaves room for moving
    // in frame steps.
    EXPECT_NEAR(e.particles().front().position.y, 1 + 5 * 0.25f - 5 * 0.25f * 0.25f, 0.05f);
    EXPECT_NEAR(e.particles().front().velocity.y, 2.5f, 0.05f);
    // 29 frames so far are 0.483 s, and two more make 0.517 s. The checks stay clear of frame 30,
    // which falls right on the lifetime.
    frames(14);
    EXPECT_EQ(e.particles().size(), 10u) << "still alive just before half a second";
    frames(2);
    EXPECT_TRUE(e.particles().empty()) << "all gone at their lifetime";
}

TEST_F(Emitters, AMovingEmitterSpreadsItsBirthsAlongItsPath) {
    ParticleEmitter& e = emitterWith(
        R"("emitting": true, "rate": 600, "lifetime": 5, "speed": 0, "maxParticles": 500)");
    // Lets the emitter run once where it stands; clearing then leaves only the births of the
    // moving frame to be counted.
    frames(1);
    e.clear();
    // 3 m in one frame, as a car at 180 m/s would: ten births, one every 0.3 m.
    e.transform().setPosition(Vec3(3, 0, 0));
    frames(1);
    ASSERT_EQ(e.particles().size(), 10u);
    // The list is in order of birth along the path: the first at 0.3 m, the tenth at the new
    // position, 3 m.
    for (std::size_t i = 0; i < e.particles().size(); ++i)
        EXPECT_NEAR(e.particles()[i].position.x, 0.3f * static_cast<float>(i + 1), 1e-4f);
}

TEST_F(Emitters, WithTheEffectsOffNothingSpawnsAndTheLiveOnesGo) {
    ParticleEmitter& e = emitterWith(R"("emitting": true, "rate": 60, "lifetime": 5)");
    run(0.5f);
    ASSERT_FALSE(e.particles().empty());
    render->settings().effects = false;
    frames(1);
    EXPECT_TRUE(e.particles().empty());
    // The emitter is still emitting, so the next half second tries a burst and the rate together.
    e.emit(10);
    run(0.5f);
    EXPECT_TRUE(e.particles().empty()) << "neither bursts nor the rate make any";
    render->settings().effects = true;
    run(0.5f);
    EXPECT_FALSE(e.particles().empty()) << "back on, it spawns again";
}

TEST_F(Emitters, HidingTheObjectDropsItsParticles) {
    ParticleEmitter& e = emitterWith(R"("emitting": true, "rate": 60, "lifetime": 5)");
    run(0.5f);
    ASSERT_FALSE(e.particles().empty());
    e.gameObject().setActive(false);
    frames(1);
    EXPECT_TRUE(e.particles().empty());
}

}  // namespace
}  // namespace engine::testing
