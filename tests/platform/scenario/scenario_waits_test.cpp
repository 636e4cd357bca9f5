#include <gtest/gtest.h>

#include "scenario_fixture.h"

namespace engine::test {
namespace {

using ScenarioWaits = ScenarioFixture;

// Waiting commands are the only ones that let frames pass; each takes exactly the frames its
// condition needs, at 60 frames per second.
TEST_F(ScenarioWaits, EachWaitTakesTheFramesItNeeds) {
    struct Case {
        const char* name;
        const char* script;
        int frames;
    };
    const Case cases[] = {
        // lines that do not wait run before the first frame
        {"no waits", "pref-int A 1\nshow HUD/Pause\nprint Player Probe.count", 0},
        {"frames", "frames 3\nframes 0\nframes 2", 5},
        // real seconds: 60 frames a second
        {"wait", "wait 0.5", 30},
        {"wait zero", "wait 0", 0},
        // real time runs on while the game is paused
        {"wait while paused", "call Player Probe.pause\nwait 1", 60},
        // a load takes the one frame at whose end it happens
        {"load", "load Second\nexpect-scene Second\nexpect-active Other true", 1},
        // a condition that holds already costs no frame
        {"scene already", "wait-until-scene First 0", 0},
        {"active already", "wait-until-active HUD/Title true 0", 0},
        // shown by a routine after 0.5 s of game time: resumed in the routine phase of frame 30
        {"until shown", "call Player Probe.revealAfter 0.5\nwait-until-active HUD/Pause true 2",
         30},
        // hidden by path, and by a tag that then finds nothing
        {"until hidden by path", "wait-until-active HUD/Pause false 1", 0},
        {"until hidden by tag", "show HUD/Pause\nhide HUD/Pause\nwait-until-active #Menu false 1",
         0},
        // an asynchronous load runs over several frames until the scene changes
        {"until scene",
         "call Player Probe.loadAsync Second\nwait-until-scene Second 1\nexpect-scene Second", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        ScenarioRun r = run(c.script);
        EXPECT_EQ(r.exitCode, 0) << r.message;
        EXPECT_EQ(r.frames, c.frames);
    }
}

TEST_F(ScenarioWaits, WaitingPastTheLimitFails) {
    struct Case {
        const char* name;
        const char* script;
        int frames;
        const char* message;
    };
    const Case cases[] = {
        // the limit is real time: 0.5 s is 30 frames
        {"never shown", "wait-until-active HUD/Pause true 0.5", 30,
         "t.scn:1: expected HUD/Pause shown within 0.5 s, got hidden"},
        // an object by path that does not exist yet may still appear; when it does not, say so
        {"never exists", "frames 1\nwait-until-active HUD/Later true 0.25", 16,
         "t.scn:2: expected HUD/Later shown within 0.25 s, got no object \"HUD/Later\" in scene "
         "\"First\""},
        {"never hidden", "wait-until-active HUD/Title false 1", 60,
         "t.scn:1: expected HUD/Title hidden within 1 s, got shown"},
        {"scene never comes", "wait-until-scene Second 0.1", 6,
         "t.scn:1: expected scene \"Second\" within 0.1 s, got \"First\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        ScenarioRun r = run(c.script);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.frames, c.frames);
        EXPECT_EQ(r.message, c.message);
    }
}

// Keys reach the game through the engine's Input service, or through the runner's own when
// the engine has none; a held key stays held until key-up, and its press is one frame's edge.
TEST_F(ScenarioWaits, KeysAreHeldUntilReleased) {
    for (bool engineHasInput : {true, false}) {
        SCOPED_TRACE(engineHasInput ? "engine's input" : "runner's input");
        engine.reset();
        start(engineHasInput);
        ScenarioRun r = run(
            "key-down Space\nframes 3\nkey-up Space\nframes 2\n"
            "expect-field Player Probe.spaceFrames 3\nexpect-field Player Probe.spacePresses 1");
        EXPECT_EQ(r.exitCode, 0) << r.message;
        EXPECT_EQ(engine->service<Input>(), engineHasInput ? &input : nullptr)
            << "the runner's own input goes with the runner";
    }
}

}  // namespace
}  // namespace engine::test
