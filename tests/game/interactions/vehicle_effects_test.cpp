#include <gtest/gtest.h>

#include <string>

#include "platform/physics/box_collider.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_components.h"
#include "platform/render/skid_marks.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/game/interactions/interaction_world.h"
#include "tests/support/driving/level_session.h"

namespace game::test {
namespace {

using engine::ParticleEmitter;
using engine::SkidMarks;
using engine::Vec3;

// The car of the interaction level with its effects. Every emitter keeps its particles for
// far longer than a test runs, so a count of particles is a count of births.
class Effects : public InteractionWorld {
  protected:
    Effects() { engine::registerRenderComponents(registry); }

    static Json emitter(const std::string& name) {
        return sceneObject(name, {{{"type", "ParticleEmitter"},
                                   {"lifetime", 1000},
                                   {"lifetimeSpread", 0},
                                   {"rate", 60},
                                   {"maxParticles", 10000}}});
    }
    void loadWithEffects(LevelSetup setup) {
        Json effects = {{"type", "VehicleEffects"}, {"skidMarks", "Car/Marks"}};
        for (const char* name : {"smoke", "dust", "sparks", "boost", "burst", "sparkle"}) {
            setup.carChildren.push_back(emitter(name));
            effects[name] = std::string("Car/") + name;
        }
        setup.carChildren.push_back(sceneObject("Marks", {{{"type", "SkidMarks"}}}));
        setup.carComponents.push_back(effects);
        loadLevel(setup);
    }
    int born(const char* name) const {
        return static_cast<int>(
            find(std::string("Car/") + name).getComponent<ParticleEmitter>()->particles().size());
    }
    std::size_t marks() const {
        return find("Car/Marks").getComponent<SkidMarks>()->segments().size();
    }
};

TEST_F(Effects, PadsCoinsAndTheFinishSetOffTheirOwnEffectOnce) {
    LevelSetup setup;
    setup.driveController = true;  // the finish takes the wheel
    setup.objects.push_back(trigger("Pad", "Force", {0, 1, 6}));
    setup.objects.push_back(trigger("Coin", "Coin", {0, 1, 16}, {0.6f, 0.6f, 0.2f}));
    setup.objects.push_back(trigger("Finish", "Finish", {0, 1, 40}));
    loadWithEffects(setup);
    const Vec3 coinAt = find("Coin").transform().position();
    body().setVelocity({0, 0, 10});
    ASSERT_TRUE(runUntil([&] { return born("boost") > 0; }, 1)) << "the pad starts the trail";
    runUntil([] { return false; }, 1.3);
    const int trail = born("boost");
    // The 1.2 s run at 60 a second, thinning out as it ends.
    EXPECT_GT(trail, 30);
    EXPECT_LT(trail, 72 + 2);
    ASSERT_TRUE(runUntil([&] { return born("sparkle") > 0; }, 2)) << "the coin sparkles";
    const ParticleEmitter& sparkle = *find("Car/sparkle").getComponent<ParticleEmitter>();
    // The coin has made the first step of its flight to the counter by then.
    EXPECT_LT(glm::distance(sparkle.particles().front().position, coinAt), 1.0f)
        << "where the coin was taken";
    // The coin on its way to the counter is a trigger still: the car put back onto it enters
    // it again, and it does not sparkle twice.
    engine::GameObject& flying = find("Coin");
    ASSERT_TRUE(runUntil(
        [&] {
            return glm::distance(flying.transform().position(), car().transform().position()) > 4;
        },
        1));
    const Vec3 back = car().transform().position();
    car().transform().setPosition(flying.transform().position());
    frames(2);
    car().transform().setPosition(back);
    ASSERT_TRUE(runUntil([&] { return born("burst") > 0; }, 3)) << "the finish bursts";
    runUntil([] { return false; }, 2);
    EXPECT_EQ(born("boost"), trail) << "the trail has ended";
    EXPECT_EQ(born("sparkle"), 20) << "one sparkle, though the flying coin is a trigger still";
    EXPECT_EQ(born("burst"), 90);
    EXPECT_EQ(born("sparks") + born("smoke") + born("dust"), 0) << "nothing was hit or slid";
}

TEST_F(Effects, HitsAndScrapesThrowSparksWhereTheBodyTouches) {
    struct Case {
        const char* name;
        Vec3 velocity;  // m/s of the car
        bool sparks;
    };
    const Case cases[] = {
        {"head on into the wall at 12 m/s", {0, 0, 12}, true},
        {"a nudge at 1 m/s", {0, 0, 1}, false},
        {"glancing along it at 15 m/s, closing at 1", {0, 0, 15}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSetup setup;
        // Head on: a wall across the way; glancing: one along it, a little to the side.
        const bool along = c.velocity.z > 12;
        Json wall = sceneObject(
            "Wall", {{{"type", "BoxCollider"}, {"size", along ? Json{1, 4, 60} : Json{20, 4, 1}}}});
        wall["position"] = along ? Json{1.5, 1, 20} : Json{0, 1, 5};
        setup.objects.push_back(wall);
        loadWithEffects(setup);
        body().setVelocity(along ? Vec3(1, 0, c.velocity.z) : c.velocity);
        runUntil([&] { return born("sparks") > 0; }, 4);
        EXPECT_EQ(born("sparks") > 0, c.sparks);
        if (!c.sparks) continue;
        const Vec3 first =
            find("Car/sparks").getComponent<ParticleEmitter>()->particles().front().position;
        if (along) {
            EXPECT_NEAR(first.x, 1, 0.3f) << "on the wall's face";
        } else {
            EXPECT_NEAR(first.z, 4.5f, 0.3f) << "on the wall's face";
        }
    }
}

// On level 1's own car and deck, past the countdown: the car is held at a speed and a slide
// angle for a second and a half, on the deck or on a plate of something else beside it.
TEST(VehicleEffectsOnTheDeck, SlidesSmokeAndMarkTheRoadAndDirtThrowsDust) {
    struct Case {
        const char* name;
        bool dirt;       // on a plate that is not the deck
        float sideways;  // m/s to the car's right
        float forward;   // m/s
        bool smoke, dust;
    };
    const Case cases[] = {
        {"straight along the deck", false, 0, 12, false, false},
        {"sliding sideways on the deck", false, 8, 8, true, false},
        {"straight along the dirt", true, 0, 12, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto session = openLevel(TEST_CONTENT_DIR, {1, 1, 0}, error);
        ASSERT_TRUE(session) << error;
        engine::Engine& engine = session->engine();
        for (int i = 0; i < 260; ++i) engine.frame(kFrame);  // the countdown
        auto* driver = engine.scene().findFirst<HudCameraScript>();
        ASSERT_TRUE(driver && driver->Loader);
        engine::GameObject& car = *driver->Loader;
        auto& drive = *car.getComponent<engine::DriveController>();
        auto& body = *car.getComponent<engine::Rigidbody>();
        if (c.dirt) {
            // A wide plate well beside the deck, its top level with the car's wheels.
            const Vec3 at = car.transform().position() + car.transform().right() * 60.0f;
            engine::GameObject& plate = engine.scene().createObject("Dirt");
            plate.transform().setPosition(at - Vec3(0, 0.5f, 0));
            plate.addComponent<engine::BoxCollider>().size = Vec3(200, 1, 200);
            drive.resetTo(at + Vec3(0, 0.3f, 0), car.transform().rotation());
            for (int i = 0; i < 60; ++i) engine.frame(kFrame);
        }
        for (int i = 0; i < 90; ++i) {
            body.setVelocity(car.transform().right() * c.sideways +
                             car.transform().forward() * c.forward);
            engine.frame(kFrame);
        }
        auto born = [&](const char* name) {
            return car.findChild(name)->getComponent<ParticleEmitter>()->particles().size();
        };
        const auto* marks = car.findChild("SkidMarks")->getComponent<SkidMarks>();
        EXPECT_EQ(born("Smoke") > 0, c.smoke);
        EXPECT_EQ(!marks->segments().empty(), c.smoke) << "the tyres mark the road as they smoke";
        EXPECT_EQ(born("Dust") > 0, c.dust);
    }
}

}  // namespace
}  // namespace game::test
