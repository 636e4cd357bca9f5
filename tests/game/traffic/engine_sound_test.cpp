// The traffic's engines on the null audio backend: which cars sound, how loud, and that the
// count of voices stays capped however many cars there are.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/traffic/register_traffic_components.h"
#include "game/traffic/traffic_engines.h"
#include "game/traffic/way_points_driver.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/physics_mixins.h"
#include "tests/support/screen_mixins.h"

namespace game::test {
namespace {

using namespace engine;

constexpr double kFrame = 0.02;

using SoundWorldBase =
    engine::test::EngineFixture<engine::test::LogLines, engine::test::NoFaults,
                                engine::test::Physics, engine::test::RecordedAudio>;

class TrafficEngineSound : public SoundWorldBase {
  protected:
    TrafficEngineSound() : SoundWorldBase(TEST_CONTENT_DIR) { registerTrafficComponents(registry); }

    // A parked car as the levels carry one: a driver with no route to follow (it stands) and
    // its engine loop on a child, under the group. Named by its distance from the origin.
    GameObject& car(Vec3 at) {
        GameObject& o = engine->scene().createObject("Car" + std::to_string(int(at.x)), &group);
        o.transform().setPosition(at);
        auto& body = o.addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        o.addComponent<BoxCollider>().size = {1.8f, 1.5f, 4};
        o.addComponent<WayPointsDriver>();
        GameObject& e = engine->scene().createObject("Engine", &o);
        auto& source = e.addComponent<AudioSource>();
        source.clip = AudioClip{"engine_hum"};
        source.loop = true;
        return o;
    }
    // The cars whose engines play now, by name, with their loudness.
    std::map<std::string, float> heard() const {
        std::map<std::string, float> out;
        for (const auto& v : sound->playingNow()) {
            const std::string& path = v.source;
            const auto from = path.find("Car");
            out[path.substr(from, path.find('/', from) - from)] = v.volume;
        }
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }

    GameObject& group = engine->scene().createObject("Traffic");
    TrafficEngines& engines = group.addComponent<TrafficEngines>();
};

// Ten cars at 5 to 95 m and the ear at the origin: the three nearest sound, the nearer the
// louder, and nothing beyond range; as the ear moves, voices pass to the cars now nearest.
TEST_F(TrafficEngineSound, TheNearestFewSoundAndFarOnesDoNot) {
    GameObject& ear = engine->scene().createObject("Ear");
    engines.listener = Ref<Transform>(&ear.transform());
    for (int x = 5; x <= 95; x += 10) car({float(x), 0, 0});
    frames(2);
    std::map<std::string, float> now = heard();
    ASSERT_EQ(now.size(), 3u) << "three voices however many cars";
    EXPECT_TRUE(now.contains("Car5") && now.contains("Car15") && now.contains("Car25"));
    EXPECT_GT(now["Car5"], now["Car15"]);
    EXPECT_GT(now["Car15"], now["Car25"]);
    EXPECT_LE(now["Car5"], engines.volume) << "no louder than the group's volume";

    ear.transform().setPosition({90, 0, 0});
    frames(1);
    now = heard();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_TRUE(now.contains("Car85") && now.contains("Car95") && now.contains("Car75"))
        << "the near cars' voices stopped, the far ones' started";

    ear.transform().setPosition({0, 0, 500});
    frames(1);
    EXPECT_TRUE(heard().empty()) << "every car out of range";
    EXPECT_EQ(sound->playingNow().size(), 0u);
}

TEST_F(TrafficEngineSound, ThirtyCarsStartNoMoreVoicesThanTheCap) {
    GameObject& ear = engine->scene().createObject("Ear");
    engines.listener = Ref<Transform>(&ear.transform());
    for (int i = 0; i < 30; ++i) car({float(i % 6) * 3, 0, float(i / 6) * 5});
    frames(3);
    EXPECT_EQ(sound->playingNow().size(), 3u);
    std::size_t starts = 0;
    for (const auto& r : sound->started()) starts += r.clip == "engine_hum";
    EXPECT_EQ(starts, 3u) << "a car that stays among the nearest keeps its loop";
}

// Unset, the listener is the camera that renders, and a hidden car is never heard.
TEST_F(TrafficEngineSound, TheCameraHearsAndAHiddenCarIsSilent) {
    GameObject& eye = engine->scene().createObject("Eye");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    GameObject& near = car({5, 0, 0});
    car({15, 0, 0});
    frames(1);
    EXPECT_EQ(heard().size(), 2u);
    near.setActive(false);
    frames(1);
    std::map<std::string, float> now = heard();
    EXPECT_EQ(now.size(), 1u);
    EXPECT_TRUE(now.contains("Car15"));
}

// Loudness falls with distance all the way to nothing at the edge of range: no car cuts out.
TEST_F(TrafficEngineSound, LoudnessFallsSmoothlyToNothingAtRange) {
    float last = engines.loudnessAt(0);
    EXPECT_FLOAT_EQ(last, engines.volume);
    // In steps of 5 cm no step is more than a hundredth of the whole: nowhere a jump.
    for (float m = 0.05f; m <= engines.range + 1; m += 0.05f) {
        const float v = engines.loudnessAt(m);
        EXPECT_LE(v, last) << m << " m";
        EXPECT_LT(last - v, 0.01f * engines.volume) << "a step at " << m << " m";
        last = v;
    }
    EXPECT_EQ(engines.loudnessAt(engines.range), 0);
}

}  // namespace
}  // namespace game::test
