#include <gtest/gtest.h>

#include "scenario_fixture.h"

namespace engine::test {
namespace {

struct Passing {
    const char* name;
    const char* script;
    const char* out;  // what the script prints
};

void runAll(ScenarioFixture& f, const Passing* begin, const Passing* end) {
    for (const Passing* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        f.engine.reset();
        f.prefs = makeMemoryPrefs();
        ScenarioRun r = f.run(c->script);
        EXPECT_EQ(r.exitCode, 0) << r.message;
        EXPECT_EQ(r.out, c->out);
    }
}

using ScenarioTargets = ScenarioFixture;

TEST_F(ScenarioTargets, EachFormFindsItsObject) {
    const Passing cases[] = {
        // a path from the scene root, through a parent
        {"path", "print HUD/Title Text.text", "Text.text = Ready\n"},
        // a path finds hidden objects too
        {"hidden by path", "print HUD/Pause Transform.position",
         "Transform.position = 0.0 10.0 0.0\n"},
        // @Type: the object of the first active component of that type
        {"type", "print @Probe Probe.label", "Probe.label = car\n"},
        // @Type.field: the object a reference field points at, even a hidden one
        {"reference field", "print @Probe.partner Transform.position",
         "Transform.position = 0.0 10.0 0.0\n"},
        // #Tag: the first shown object with the tag
        {"tag", "print #Player Probe.count", "Probe.count = 2\n"},
        // a hidden object is not found by its tag until it is shown
        {"tag once shown", "show HUD/Pause\nprint #Menu Transform.localScale",
         "Transform.localScale = 1.0 1.0 1.0\n"},
    };
    runAll(*this, std::begin(cases), std::end(cases));
}

using ScenarioValues = ScenarioFixture;

TEST_F(ScenarioValues, SetReadsTextAsTheFieldReadsIt) {
    const Passing cases[] = {
        // a vector from space-separated numbers, or from JSON
        {"vector numbers", "set Player Probe.offset 1 2 3\nprint Player Probe.offset",
         "Probe.offset = 1.0 2.0 3.0\n"},
        {"vector json", "set Player Probe.offset [4, 5.5, -6]\nprint Player Probe.offset",
         "Probe.offset = 4.0 5.5 -6.0\n"},
        {"vector quoted", "set Player Probe.offset \"7 8 9\"\nprint Player Probe.offset",
         "Probe.offset = 7.0 8.0 9.0\n"},
        // floats print in their shortest form, whole ones with a decimal point
        {"float shortest", "set Player Probe.speed 0.1\nprint Player Probe.speed",
         "Probe.speed = 0.1\n"},
        {"float whole", "set Player Probe.speed 3\nprint Player Probe.speed",
         "Probe.speed = 3.0\n"},
        // ints print as integers
        {"int", "set Player Probe.count -7\nprint Player Probe.count", "Probe.count = -7\n"},
        // bare words are strings, spaces and all, and strings print without quotes
        {"bare words", "set Player Probe.label fast red car\nprint Player Probe.label",
         "Probe.label = fast red car\n"},
        // a word that is valid JSON of another kind still sets a string field
        {"number as string", "set Player Probe.label 42\nprint Player Probe.label",
         "Probe.label = 42\n"},
        {"json string", "set Player Probe.label \"\\\"quoted\\\"\"\nprint Player Probe.label",
         "Probe.label = quoted\n"},
        // colours from hex text print as r g b a
        {"colour", "set Player Probe.tint #ff0000\nprint Player Probe.tint",
         "Probe.tint = 1.0 0.0 0.0 1.0\n"},
        // a reference from an object path; @Type.field then follows it
        {"reference", "set Player Probe.partner Goal\nprint @Probe.partner Transform.position",
         "Transform.position = 10.0 0.0 5.0\n"},
        {"empty reference", "set Player Probe.partner null\nprint Player Probe.partner",
         "Probe.partner = null\n"},
        // the table's own enabled field
        {"enabled", "set Player Probe.enabled false\nprint Player Probe.enabled",
         "Probe.enabled = false\n"},
        // transform fields on any object: world position and Euler degrees
        {"position",
         "set HUD/Title Transform.position 5 5 5\nexpect-field HUD/Title Transform.position \"5 5 "
         "5\"",
         ""},
        {"rotation",
         "set Goal Transform.rotation 0 90 0\nexpect-field Goal Transform.rotation \"0 90 0\"", ""},
        {"scale", "set Goal Transform.localScale 2 2 2\nprint Goal Transform.localScale",
         "Transform.localScale = 2.0 2.0 2.0\n"},
    };
    runAll(*this, std::begin(cases), std::end(cases));
}

TEST_F(ScenarioValues, ExpectFieldComparesReadValues) {
    const Passing cases[] = {
        // the expected text goes through the field's reader: hex and numbers are one colour
        {"colour forms", "set Player Probe.tint #ff0000\nexpect-field Player Probe.tint \"1 0 0\"",
         ""},
        // an object path matches the reference that points at it
        {"reference by path", "expect-field Player Probe.partner HUD/Pause", ""},
        // floats within the default 1e-4, or within a given tolerance
        {"default tolerance", "expect-field Player Probe.speed 1.50005", ""},
        {"given tolerance", "expect-field Player Probe.offset \"0.1 -0.1 0\" 0.2", ""},
        // rotations compare as rotations: 360 degrees is no turn at all
        {"rotation wraps",
         "set Goal Transform.rotation 0 -90 0\nexpect-field Goal Transform.rotation \"0 270 0\"",
         ""},
        {"rotation tolerance",
         "set Goal Transform.rotation 0 10 0\nexpect-field Goal Transform.rotation \"0 11 0\" 1.5",
         ""},
    };
    runAll(*this, std::begin(cases), std::end(cases));
}

using ScenarioCommandsRun = ScenarioFixture;

TEST_F(ScenarioCommandsRun, ObjectsPrefsAndLogChecks) {
    const Passing cases[] = {
        // operations with each kind of argument
        {"call int", "call Player Probe.add 5\nexpect-field Player Probe.count 7", ""},
        {"call float", "call Player Probe.scale 2\nexpect-field Player Probe.speed 3", ""},
        {"call string",
         "call Player Probe.rename \"two words\"\nexpect-field Player Probe.label \"two words\"",
         ""},
        // a fault inside an operation is the game's: logged, and the script goes on
        {"call that faults",
         "set Player Probe.partner null\ncall Player Probe.touchPartner\n"
         "expect-log Probe.touchPartner on Player: empty reference partner",
         ""},
        // place on another object's world position, or on numbers; a child's world position
        {"place on target", "place Player Goal\nexpect-field Player Transform.position \"10 0 5\"",
         ""},
        {"place child",
         "place HUD/Title 1 2 3\nexpect-field HUD/Title Transform.position \"1 2 3\"\n"
         "print HUD/Title Transform.position",
         "Transform.position = 1.0 2.0 3.0\n"},
        // show and hide, through parents; #Tag and @Type find no hidden object
        {"show hide",
         "expect-active HUD/Pause false\nexpect-active #Menu false\nshow HUD/Pause\n"
         "expect-active #Menu true\nhide HUD\nexpect-active HUD/Pause false\nexpect-active "
         "HUD/Title false",
         ""},
        {"hidden type", "hide Player\nexpect-active @Probe false", ""},
        // prefs by type; an absent key matches every zero
        {"prefs",
         "pref-int Coins 3\npref-float Time 2.5\npref-string GameOver Level Complete\n"
         "expect-pref Coins 3\nexpect-pref Time 2.50004\nexpect-pref GameOver Level Complete\n"
         "expect-pref GameOver \"Level Complete\"",
         ""},
        {"absent keys", "expect-pref Nothing 0\nexpect-pref Nothing 0.0\nexpect-pref Nothing \"\"",
         ""},
        // labels by their text
        {"text",
         "expect-text HUD/Title Ready\nset HUD/Title Text.text Game Over\nexpect-text HUD/Title "
         "Game Over",
         ""},
        // the scene that is running
        {"scene", "expect-scene First", ""},
    };
    runAll(*this, std::begin(cases), std::end(cases));
}

TEST_F(ScenarioCommandsRun, PrintGoesOutInScriptOrder) {
    ScenarioRun r = run(
        "print Player Probe.count\ncall Player Probe.add 1\nframes 1\nprint Player Probe.count\n"
        "print Player Probe.updates");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.out, "Probe.count = 2\nProbe.count = 3\nProbe.updates = 1\n");
}

TEST_F(ScenarioCommandsRun, ClearLogForgetsEarlierLines) {
    start();
    log.write("before");
    ScenarioRun r = run("expect-log before\nclear-log\nexpect-log before");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message, "t.scn:3: expected the log line \"before\", got no line at all");
}

TEST_F(ScenarioCommandsRun, PrefWritesReachTheStore) {
    ScenarioRun r = run("pref-int Coins 3\npref-float Time 0.25\npref-string Name Ann Lee");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(prefs->getInt("Coins"), 3);
    EXPECT_FLOAT_EQ(prefs->getFloat("Time"), 0.25f);
    EXPECT_EQ(prefs->getString("Name"), "Ann Lee");
}

}  // namespace
}  // namespace engine::test
