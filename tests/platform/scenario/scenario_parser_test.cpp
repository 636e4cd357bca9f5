#include <gtest/gtest.h>

#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_script.h"

namespace engine::test {
namespace {

using Args = std::vector<std::string>;

struct Expected {
    int number;
    std::string command;
    Args args;
};

TEST(ScenarioParser, SplitsLinesIntoArguments) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<Expected> lines;
    };
    const Case cases[] = {
        // comments and blank lines are skipped, and line numbers still count them
        {"comments", "# set-up\n\n   # indented comment\nframes 2\n", {{4, "frames", {"2"}}}},
        // a quoted argument keeps its spaces; blanks between arguments may be several or tabs
        {"quotes",
         "call  Menu\tMainMenu.Rename \"Game Over\"",
         {{1, "call", {"Menu", "MainMenu.Rename", "Game Over"}}}},
        // \" and \\ inside quotes stand for a quote and a backslash
        {"escapes",
         R"(call A B.c "say \"hi\" \\o/")",
         {{1, "call", {"A", "B.c", R"(say "hi" \o/)"}}}},
        // an empty quoted argument is an empty argument
        {"empty quotes", "call A B.c \"\"", {{1, "call", {"A", "B.c", ""}}}},
        // '#' starts a comment only as a line's first character: as an argument it is a tag
        {"tag target", "show #Player", {{1, "show", {"#Player"}}}},
        // a TEXT... argument takes the rest of the line, inner spaces kept, outer ones trimmed
        {"rest",
         "expect-log   Sandbox  run 1 counted  ",
         {{1, "expect-log", {"Sandbox  run 1 counted"}}}},
        // a rest that is one quoted argument loses its quotes and keeps its spaces
        {"quoted rest", "expect-log \"  padded  \"", {{1, "expect-log", {"  padded  "}}}},
        // a rest that is more than one quoted argument is kept as written
        {"partly quoted rest", "expect-log \"Game\" Over", {{1, "expect-log", {"\"Game\" Over"}}}},
        // TEXT... after other arguments
        {"key and text",
         "pref-string GameOver Level Complete",
         {{1, "pref-string", {"GameOver", "Level Complete"}}}},
        // an optional argument may be left out or given
        {"optional",
         "expect-field A B.c 1\nexpect-field A B.c \"1 2 3\" 0.5",
         {{1, "expect-field", {"A", "B.c", "1"}},
          {2, "expect-field", {"A", "B.c", "1 2 3", "0.5"}}}},
        // Windows line endings
        {"crlf", "frames 1\r\nwait 0.5\r\n", {{1, "frames", {"1"}}, {2, "wait", {"0.5"}}}},
        // a command without arguments
        {"no arguments", "clear-log", {{1, "clear-log", {}}}},
        // a byte-order mark before the first line, as editors write it, is skipped
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "frames 1",
         {{1, "frames", {"1"}}}},
    };
    ScenarioCommands commands;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = parseScenario(c.text, "t.scn", commands);
        ASSERT_TRUE(script.ok()) << script.error();
        ASSERT_EQ(script->lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(script->lines[i].number, c.lines[i].number);
            EXPECT_EQ(script->lines[i].command, c.lines[i].command);
            EXPECT_EQ(script->lines[i].args, c.lines[i].args);
        }
    }
}

TEST(ScenarioParser, RefusesBrokenLinesWithFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        // the whole script is checked: a bad line after good ones is found before anything runs
        {"unknown command", "frames 1\n\njump Player", "t.scn:3: unknown command \"jump\""},
        // arguments are counted against the usage, which the message repeats
        {"missing argument", "frames", "t.scn:1: frames: missing N (usage: frames N)"},
        {"too many", "show A B", "t.scn:1: show: too many arguments (usage: show TARGET)"},
        // counts are whole numbers of 0 or more
        {"not a count", "frames abc",
         "t.scn:1: frames: N = \"abc\", expected a whole number, 0 or more"},
        {"negative count", "frames -2",
         "t.scn:1: frames: N = \"-2\", expected a whole number, 0 or more"},
        // seconds are plain numbers of 0 or more, without a unit, and no longer than the most
        // frames `frames` takes
        {"negative seconds", "wait -1",
         "t.scn:1: wait: SECONDS = \"-1\", expected a number of seconds from 0 to 35791394"},
        {"seconds with a unit", "wait 2s",
         "t.scn:1: wait: SECONDS = \"2s\", expected a number of seconds from 0 to 35791394"},
        {"seconds for ever", "wait 1e308",
         "t.scn:1: wait: SECONDS = \"1e308\", expected a number of seconds from 0 to 35791394"},
        {"seconds past the frame count", "wait 99999999999",
         "t.scn:1: wait: SECONDS = \"99999999999\", expected a number of seconds from 0 to "
         "35791394"},
        {"a wait's limit for ever", "wait-until-scene Menu 1e308",
         "t.scn:1: wait-until-scene: MAX-SECONDS = \"1e308\", expected a number of seconds from "
         "0 to 35791394"},
        // a byte-order mark is no command, and a line of more than 64 KiB is no script
        {"mark not at the start",
         "frames 1\n\xEF\xBB\xBF"
         "frames 1",
         "t.scn:2: unknown command \"\xEF\xBB\xBF"
         "frames\""},
        {"a long line", "expect-log " + std::string(70000, 'x'),
         "t.scn:1: the line is longer than 65536 bytes"},
        // flags are spelled true or false
        {"not a bool", "expect-active A yes",
         "t.scn:1: expect-active: true|false = \"yes\", expected true or false"},
        // pref-int takes what a 32-bit int holds; pref-float a number
        {"int with a fraction", "pref-int Coins 1.5",
         "t.scn:1: pref-int: INT = \"1.5\", expected a 32-bit integer"},
        {"int out of range", "pref-int Coins 3000000000",
         "t.scn:1: pref-int: INT = \"3000000000\", expected a 32-bit integer"},
        {"float that is no number", "pref-float Time fast",
         "t.scn:1: pref-float: FLOAT = \"fast\", expected a number"},
        // keys go by the window system's names: letters are capitals, arrows are words
        {"lower-case letter", "key-down w",
         "t.scn:1: key-down: KEYNAME = \"w\", expected a key as the window names it, such as Up, "
         "W, "
         "Space or Escape"},
        {"unknown key", "frames 1\nkey-up UpArrow",
         "t.scn:2: key-up: KEYNAME = \"UpArrow\", expected a key as the window names it, such as "
         "Up, W, Space or Escape"},
        // fields and operations are named with their component type
        {"field without type", "print A count",
         "t.scn:1: print: Type.field = \"count\", expected Type.field, a component type and a "
         "name"},
        {"operation without name", "call A Menu.",
         "t.scn:1: call: Type.Operation = \"Menu.\", expected Type.Operation, a component type and "
         "a name"},
        // a tolerance is a distance, never negative
        {"negative tolerance", "expect-field A B.c 1 -0.1",
         "t.scn:1: expect-field: TOLERANCE = \"-0.1\", expected a number of 0 or more"},
        // quotes must close, and close their argument
        {"open quote", "show \"HUD/Time Label", "t.scn:1: show: a quote is not closed"},
        {"text after a quote", "show \"HUD\"/Label",
         "t.scn:1: show: a closing quote must end its argument"},
        // a TEXT... argument that is left out is missing, not empty
        {"missing text", "expect-log   ",
         "t.scn:1: expect-log: missing TEXT... (usage: expect-log TEXT...)"},
    };
    ScenarioCommands commands;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = parseScenario(c.text, "t.scn", commands);
        ASSERT_FALSE(script.ok());
        EXPECT_EQ(script.error(), c.error);
    }
}

TEST(ScenarioParser, RegisteredCommandsParseByTheirUsage) {
    ScenarioCommands commands = ScenarioCommands::none();
    commands.registerCommand("click", "TARGET", nullptr);
    commands.registerCommand("say", "WHO TEXT...", nullptr);
    auto script = parseScenario("click Menu/Play\nsay Bob hello there", "t.scn", commands);
    ASSERT_TRUE(script.ok()) << script.error();
    EXPECT_EQ(script->lines[0].args, (Args{"Menu/Play"}));
    EXPECT_EQ(script->lines[1].args, (Args{"Bob", "hello there"}));

    auto builtin = parseScenario("frames 1", "t.scn", commands);
    ASSERT_FALSE(builtin.ok()) << "a set built from none has no built-in commands";
    EXPECT_EQ(builtin.error(), "t.scn:1: unknown command \"frames\"");
}

TEST(ScenarioParser, AMissingFileNamesItsPath) {
    ScenarioCommands commands;
    auto script = loadScenarioFile("/nonexistent/demo.scn", commands);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error(), "/nonexistent/demo.scn: the scenario file cannot be read");
}

}  // namespace
}  // namespace engine::test
