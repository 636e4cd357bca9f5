#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/interactions/interaction_world.h"
#include "tests/game/level/level_drive.h"
#include "tests/game/level/level_one_fixture.h"

namespace game::test {
namespace {

// One frame of a drive as the engine note heard it.
struct Heard {
    float speed;  // m/s forward
    engine::EngineRevs revs;
    float pitch;   // of the engine note's voice
    float volume;  // of the same
};

struct DriveSounds {
    DriveResult result;
    std::vector<Heard> engineNote;
    int framesWithoutEngine = 0;
    std::set<std::string> oneShots;  // clips started as one-shots on the car
};

DriveSounds listenToDrive(int level) {
    DriveSounds out;
    DriveOptions options;
    options.level = level;
    std::size_t seen = 0;
    options.afterFrame = [&](engine::Engine& e, const Autopilot&,
                             const engine::DriveController& d) {
        auto& sound =
            dynamic_cast<engine::NullAudioBackend&>(e.service<engine::Audio>()->backend());
        const auto& started = sound.started();
        for (seen = std::min(seen, started.size()); seen < started.size(); ++seen)
            if (started[seen].oneShot && started[seen].source == "Cars/Car1")
                out.oneShots.insert(started[seen].clip);
        bool found = false;
        for (const auto& voice : sound.playingNow()) {
            // The traffic's engines loop the same clip; this is the car's own.
            if (voice.clip != "engine_hum" || voice.source.rfind("Cars/Car1/", 0) != 0) continue;
            out.engineNote.push_back({d.forwardSpeed(), d.engineRevs(), voice.pitch, voice.volume});
            found = true;
        }
        if (!found) ++out.framesWithoutEngine;
    };
    out.result = driveLevel(TEST_CONTENT_DIR, options);
    return out;
}

// The autopilot drives level 1 from the start to the finish: the engine note plays all the
// way, its pitch rising with the speed within each gear and falling back at each shift up,
// and it is louder at speed than at idle.
TEST(VehicleSound, TheEngineNoteRisesWithSpeedThroughTheGears) {
    DriveSounds d = listenToDrive(1);
    ASSERT_TRUE(d.result.error.empty()) << d.result.error;
    EXPECT_EQ(d.result.outcome, "LevelComplete");
    EXPECT_LE(d.framesWithoutEngine, 2) << "the car's engine sounds from its first frame shown";
    ASSERT_GT(d.engineNote.size(), 600u);

    std::map<int, std::vector<Heard>> byGear;
    for (const Heard& h : d.engineNote)
        if (h.speed > 0.5f) byGear[h.revs.gear].push_back(h);
    EXPECT_GE(byGear.size(), 3u) << "the drive goes through the gears";
    for (auto& [gear, heard] : byGear) {
        SCOPED_TRACE("gear " + std::to_string(gear));
        std::ranges::sort(heard, {}, &Heard::speed);
        for (std::size_t i = 1; i < heard.size(); ++i)
            ASSERT_GE(heard[i].pitch + 1e-4f, heard[i - 1].pitch)
                << "at " << heard[i].speed << " m/s against " << heard[i - 1].speed << " m/s";
        EXPECT_GT(heard.back().pitch, heard.front().pitch + 0.05f) << "it rises within the gear";
    }
    // A shift up drops the note: the top of a gear sounds higher than the bottom of the next.
    for (auto it = byGear.begin(); std::next(it) != byGear.end(); ++it) {
        const auto& next = std::next(it)->second;
        if (it->second.back().revs.revs < 0.9f || next.front().revs.revs > 0.9f) continue;
        EXPECT_GT(it->second.back().pitch, next.front().pitch) << "shifting into " << it->first + 1;
    }
    auto fastest = std::ranges::max_element(d.engineNote, {}, &Heard::speed);
    auto slowest = std::ranges::min_element(d.engineNote, {},
                                            [](const Heard& h) { return std::abs(h.speed); });
    EXPECT_GT(fastest->volume, slowest->volume);
}

// Level 2 has a gap with a force pad before it: the pad whooshes and the landing thumps, on
// the car's own source.
TEST(VehicleSound, APadWhooshesAndALandingThumps) {
    DriveSounds d = listenToDrive(2);
    ASSERT_TRUE(d.result.error.empty()) << d.result.error;
    EXPECT_TRUE(d.oneShots.contains("whoosh"));
    EXPECT_TRUE(d.oneShots.contains("thump"));
    EXPECT_EQ(d.result.faults, 0);
}

using VehicleTyres = LevelOneFixture;

// The car stands on level 1's deck and is shoved sideways: the tyres screech, as loud as the
// slide is fast, and fall silent once it has stopped sliding.
TEST_F(VehicleTyres, ScreechWhileTheCarSlidesSideways) {
    seconds(4.1f);
    auto& sound =
        dynamic_cast<engine::NullAudioBackend&>(engine().service<engine::Audio>()->backend());
    auto screech = [&]() -> float {
        for (const auto& voice : sound.playingNow())
            if (voice.clip == "screech") return voice.volume;
        return 0;
    };
    EXPECT_EQ(screech(), 0) << "standing still";
    auto* body = drive->getComponent<engine::Rigidbody>();
    std::vector<float> heard;
    for (float sideways : {6.0f, 12.0f}) {
        body->setVelocity(drive->transform().right() * sideways);
        frames(2);
        heard.push_back(screech());
    }
    EXPECT_GT(heard[0], 0) << "a slide";
    EXPECT_GT(heard[1], heard[0]) << "a faster slide is louder";
    seconds(4);
    EXPECT_EQ(screech(), 0) << "the car has come to rest";
}

using VehicleKnocks = InteractionWorld;

// The car glides into a wall at a speed: a touch is silent, a knock thumps, a hard hit crashes,
// each as loud as the hit was hard, once per hit however many contacts it makes.
TEST_F(VehicleKnocks, AHitSoundsByHowHardItWas) {
    struct Case {
        const char* name;
        float speed;       // m/s into the wall
        const char* clip;  // empty: nothing
    };
    const Case cases[] = {
        {"a touch", 1.5f, ""},
        {"a knock", 5, "thump"},
        {"a crash", 14, "crash"},
        {"a harder crash", 24, "crash"},
    };
    float lastVolume = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSetup setup;
        setup.carComponents = Json::array(
            {{{"type", "VehicleSound"}, {"landClip", "thump"}, {"crashClip", "crash"}}});
        setup.objects =
            Json::array({{{"name", "Wall"},
                          {"position", {0, 1, 9}},
                          {"components", {{{"type", "BoxCollider"}, {"size", {20, 4, 1}}}}}}});
        loadLevel(setup);
        sound->clearRecord();
        body().setVelocity({0, 0, c.speed});
        runUntil([] { return false; }, 8.0 / c.speed + 1);
        std::vector<engine::PlayRequest> knocks;
        for (const auto& r : sound->started())
            if (r.source == "Car" && r.oneShot) knocks.push_back(r);
        if (std::string(c.clip).empty()) {
            EXPECT_TRUE(knocks.empty());
            continue;
        }
        ASSERT_EQ(knocks.size(), 1u);
        EXPECT_EQ(knocks[0].clip, c.clip);
        EXPECT_GT(knocks[0].volume, lastVolume) << "harder is louder";
        lastVolume = knocks[0].volume;
    }
}

}  // namespace
}  // namespace game::test
