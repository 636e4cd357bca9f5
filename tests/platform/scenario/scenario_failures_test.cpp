#include <gtest/gtest.h>

#include "scenario_fixture.h"

namespace engine::test {
namespace {

struct Failing {
    const char* name;
    const char* script;
    const char* message;
};

struct ScenarioFailures : ScenarioFixture {
    void expectAll(int exitCode, const Failing* begin, const Failing* end) {
        for (const Failing* c = begin; c != end; ++c) {
            SCOPED_TRACE(c->name);
            engine.reset();
            prefs = makeMemoryPrefs();
            ScenarioRun r = run(c->script);
            EXPECT_EQ(r.exitCode, exitCode);
            EXPECT_EQ(r.message, c->message);
            EXPECT_EQ(r.out, "") << "the run stops at the failing line";
        }
    }
};

// Exit code 1: the game ran, and what it shows or stores is not what the script expects.
TEST_F(ScenarioFailures, ExpectationsThatDoNotHold) {
    const Failing cases[] = {
        // the line after a failed expectation does not run (it would print)
        {"pref of another value", "pref-int Coins 3\nexpect-pref Coins 4\nprint Player Probe.count",
         "t.scn:2: expected Coins = 4, got 3 (an int)"},
        // a float key compares within 1e-4 only
        {"pref float outside", "pref-float Time 1.5\nexpect-pref Time 1.5002",
         "t.scn:2: expected Time = 1.5002, got 1.5 (a float)"},
        // an int key does not take text
        {"pref int against text", "pref-int Coins 3\nexpect-pref Coins three",
         "t.scn:2: expected Coins = three, got 3 (an int)"},
        // string keys compare exactly, and the message quotes them
        {"pref string", "pref-string GameOver Crash\nexpect-pref GameOver TimeUp",
         "t.scn:2: expected GameOver = \"TimeUp\", got \"Crash\" (a string)"},
        // an absent key matches zeros only
        {"pref absent", "expect-pref Level 1", "t.scn:1: expected Level = 1, got no such key"},
        // fields: the message names the object and shows the value as print would
        {"field", "expect-field Player Probe.count 3\nprint Player Probe.count",
         "t.scn:1: expected Probe.count = 3 on Player, got 2"},
        {"field tolerance", "expect-field Player Transform.position \"1 2 3.5\" 0.25",
         "t.scn:1: expected Transform.position = 1 2 3.5 (within 0.25) on Player, got 1.0 2.0 3.0"},
        // rotations off by more than the default thousandth of a degree
        {"rotation",
         "set Goal Transform.rotation 0 10 0\nexpect-field Goal Transform.rotation \"0 11 0\"",
         "t.scn:2: expected Transform.rotation = 0 11 0 on Goal, got 0.0 10.0 0.0"},
        // shown and hidden, by path and by a tag that finds no shown object
        {"active", "expect-active HUD/Pause true", "t.scn:1: expected HUD/Pause shown, got hidden"},
        {"active by tag", "expect-active #Menu true",
         "t.scn:1: expected #Menu shown, got no shown object is tagged \"Menu\""},
        // a label, a log line, the scene
        {"text", "expect-text HUD/Title Go",
         "t.scn:1: expected text \"Go\" on HUD/Title, got \"Ready\""},
        {"log", "expect-log nothing like this",
         "t.scn:1: expected the log line \"nothing like this\", got no line at all"},
        {"scene", "expect-scene Second", "t.scn:1: expected scene \"Second\", got \"First\""},
    };
    expectAll(1, std::begin(cases), std::end(cases));
}

// Exit code 2: the line cannot run at all.
TEST_F(ScenarioFailures, LinesThatCannotRun) {
    const Failing cases[] = {
        // each TARGET form that finds nothing
        {"no object", "show Nobody", "t.scn:1: no object \"Nobody\" in scene \"First\""},
        {"no child", "show HUD/Nobody", "t.scn:1: no object \"HUD/Nobody\" in scene \"First\""},
        {"unknown type", "show @Nothing", "t.scn:1: @Nothing: unknown component type \"Nothing\""},
        {"type not active", "hide Player\nshow @Probe",
         "t.scn:2: @Probe: no active Probe component in the scene"},
        {"empty reference target", "set Player Probe.partner null\nshow @Probe.partner",
         "t.scn:2: @Probe.partner: the reference on Player is empty"},
        {"not a reference", "show @Probe.count",
         "t.scn:1: @Probe.count: Probe.count is not a reference"},
        {"no tag", "show #Ghost", "t.scn:1: no shown object is tagged \"Ghost\""},
        // a type the object lacks, a field or operation the type lacks
        {"no such component", "print Goal Probe.count", "t.scn:1: Goal has no Probe component"},
        {"no such field", "print Player Probe.nope", "t.scn:1: Probe has no field \"nope\""},
        {"no transform field", "print Player Transform.scale",
         "t.scn:1: Transform has no field \"scale\" (position, rotation, localScale)"},
        // values the field's reader refuses, set or expected
        {"value the field refuses", "set Player Probe.count abc",
         "t.scn:1: Probe.count = \"abc\", expected an integer"},
        {"vector too short", "set Player Probe.offset 1 2",
         "t.scn:1: Probe.offset = \"1 2\", expected [x, y, z]"},
        {"reference to nothing", "set Player Probe.partner Nowhere",
         "t.scn:1: Probe.partner = \"Nowhere\", expected the path of an object in the scene"},
        {"expected value refused", "expect-field Player Probe.count many",
         "t.scn:1: Probe.count = \"many\", expected an integer"},
        {"no operation", "call Player Probe.fly", "t.scn:1: Probe has no operation \"fly\""},
        // operation arguments of the wrong kind, missing, or not taken
        {"argument kind", "call Player Probe.add lots", "t.scn:1: Probe.add takes an int argument"},
        {"argument missing", "call Player Probe.scale",
         "t.scn:1: Probe.scale takes a float argument"},
        {"argument not taken", "call Player Probe.touchPartner 1",
         "t.scn:1: Probe.touchPartner takes no argument"},
        // AT that is neither numbers nor a TARGET
        {"place nowhere", "place Player Nowhere",
         "t.scn:1: no object \"Nowhere\" in scene \"First\" (AT is a TARGET or x y z)"},
        // scenes outside the build list can never come
        {"load unknown", "load Third", "t.scn:1: scene \"Third\" is not in the build list"},
        {"wait for unknown scene", "wait-until-scene Third 5",
         "t.scn:1: scene \"Third\" is not in the build list"},
        // a path that finds nothing while waiting for it to hide is a typo, not a hidden object
        {"wait hidden for nothing", "wait-until-active HUD/Typo false 1",
         "t.scn:1: no object \"HUD/Typo\" in scene \"First\""},
        // a path that finds nothing is not a hidden object
        {"active of nothing", "expect-active Nobody false",
         "t.scn:1: no object \"Nobody\" in scene \"First\""},
        // expect-text needs a label on the object
        {"text without label", "expect-text Goal Ready", "t.scn:1: Goal has no Text component"},
    };
    expectAll(2, std::begin(cases), std::end(cases));
}

TEST_F(ScenarioFailures, AFileThatRefusesToLoadStopsTheScript) {
    write("scenes/Second.json",
          R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    ScenarioRun r = run("load Second\nprint Other Transform.position");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.message, "t.scn:1: scene \"Second\" was not loaded (the log says why)");
    EXPECT_EQ(r.frames, 1);
}

TEST_F(ScenarioFailures, ExpectTextNeedsALabelType) {
    ComponentRegistry bare;
    bare.add<Probe>("Probe");
    Engine noLabels(log, *prefs, bare, "");
    noLabels.scene().createObject("Title");
    auto parsed = parseScenario("expect-text Title Ready", "t.scn", commands);
    ASSERT_TRUE(parsed.ok());
    std::ostringstream out;
    ScenarioRunner runner(noLabels, commands, std::move(*parsed), out);
    EXPECT_EQ(runner.beforeFrame(), ScenarioRunner::State::Failed);
    EXPECT_EQ(runner.exitCode(), 2);
    EXPECT_EQ(runner.message(),
              "t.scn:1: expect-text needs labels (component type \"Text\"), and this build "
              "registers none");
}

}  // namespace
}  // namespace engine::test
