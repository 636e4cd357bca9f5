#include <gtest/gtest.h>

#include "game_fixture.h"

namespace game::test {
namespace {

using GameOptions = GameFixture;

// What a bad run says and how it ends. Option and content errors are the only line on stderr;
// scenario and strict messages come after the log's lines.
TEST_F(GameOptions, ExitCodesAndMessages) {
    struct Case {
        const char* name;
        std::vector<std::string> args;  // after --headless --data-dir DIR
        const char* scenario;           // null: no --scenario
        int exitCode;
        std::string message;  // the last line on stderr
        bool onlyLine;
    };
    const std::string scn = dir + "/run.scn";
    // clang-format off
    const Case cases[] = {
        // options the game does not know, and options without their value
        {"unknown option", {"--frobnicate"}, nullptr, 2,
         "game: unknown option --frobnicate (game --help lists the options)", true},
        {"missing value", {"--seconds"}, nullptr, 2, "game: --seconds needs a value (S) (game --help lists the options)", true},
        // an option is not taken as another option's value
        {"option as value", {"--scene", "--strict"}, nullptr, 2,
         "game: --scene needs a value (NAME) (game --help lists the options)", true},
        // --seconds is a number of 0 or more
        {"malformed seconds", {"--seconds", "abc"}, nullptr, 2,
         "game: --seconds abc: expected a number of seconds from 0 to 35791394 (game --help lists the options)", true},
        {"negative seconds", {"--seconds", "-1"}, nullptr, 2,
         "game: --seconds -1: expected a number of seconds from 0 to 35791394 (game --help lists the options)", true},
        // a run that would never end
        {"seconds for ever", {"--seconds", "1e308"}, nullptr, 2,
         "game: --seconds 1e308: expected a number of seconds from 0 to 35791394 (game --help lists the options)", true},
        // an option given twice, a flag given a value, a word that is no option
        {"given twice", {"--seconds", "1", "--seconds=2"}, nullptr, 2,
         "game: --seconds is given twice (game --help lists the options)", true},
        {"flag with a value", {"--strict=yes"}, nullptr, 2, "game: --strict takes no value (game --help lists the options)", true},
        // a level straight from the command line: numbers in their ranges
        {"level past the last", {"--level", "11"}, nullptr, 2,
         "game: --level 11: expected a whole number from 1 to 10 (game --help lists the options)", true},
        {"vehicle that is not whole", {"--vehicle", "2.5"}, nullptr, 2,
         "game: --vehicle 2.5: expected a whole number from 1 to 6 (game --help lists the options)", true},
        {"night is 1", {"--mode", "2"}, nullptr, 2,
         "game: --mode 2: expected a whole number from 0 to 1 (game --help lists the options)", true},
        // a screenshot is a picture of the window, at a time
        {"screenshot without its time", {"--screenshot", "x.png"}, nullptr, 2,
         "game: --screenshot needs --at S (game --help lists the options)", true},
        {"screenshot headless", {"--screenshot", "x.png", "--at", "1"}, nullptr, 2,
         "game: --screenshot needs the window (it cannot be used with --headless) (game --help lists the options)", true},
        {"stray argument", {"Sandbox"}, nullptr, 2, "game: unexpected argument \"Sandbox\" (game --help lists the options)", true},
        // a scene outside the build list, a folder without content
        {"unknown scene", {"--scene", "Nope"}, nullptr, 2, "game: unknown scene \"Nope\" (the build list has Boot, Splash, Main Menu, Sandbox, GamePlay, Game Over, FreeMode)", true},
        {"no content", {"--content-dir", dir}, nullptr, 2,
         "game: the content folder " + dir + " has no scenes/build_list.json", true},
        // a log file that cannot be opened, a scenario file that cannot be read
        {"log file", {"--log", dir + "/missing/game.log"}, nullptr, 2,
         "game: cannot open the log file " + dir + "/missing/game.log", true},
        {"missing scenario", {"--scenario", dir + "/none.scn"}, nullptr, 2,
         "game: " + dir + "/none.scn: the scenario file cannot be read", true},
        // scripts are checked whole before the first frame
        {"broken scenario line", {}, "frames 1\nfly away\n", 2, "game: " + scn + ":2: unknown command \"fly\"", true},
        // a line that cannot run, after the game has started
        {"target that finds nothing", {}, "frames 1\nshow Nobody\n", 2,
         scn + ":2: no object \"Nobody\" in scene \"Sandbox\"", false},
        // an expectation that does not hold
        {"failed expectation", {}, "expect-pref SandboxRuns 5\n", 1,
         scn + ":1: expected SandboxRuns = 5, got no such key", false},
        // the sandbox's routine ends on its emptied marker: fatal only with --strict
        {"strict fault", {"--strict"}, "frames 1\nset Sandbox SandboxDemo.marker null\nwait 1.5\n", 3,
         "strict: 1 hook ended on an empty reference or an error (the log names them)", false},
        {"fault without strict", {}, "frames 1\nset Sandbox SandboxDemo.marker null\nwait 1.5\n", 0,
         "SandboxDemo.routine on Sandbox: empty reference marker", false},
        // a run to its time limit
        {"done", {"--seconds", "1.5"}, nullptr, 0, "Sandbox run 1 counted", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir());
        std::vector<std::string> args = c.args;
        // Runs that get as far as the game start in the sandbox as a returning player.
        if (c.scenario || c.exitCode != 2) {
            std::vector<std::string> start = sandboxStart();
            args.insert(args.end(), start.begin(), start.end());
        }
        if (c.scenario) {
            writeFile("run.scn", c.scenario);
            args.insert(args.begin(), {"--scenario", scn});
        }
        Finished f = game(args);
        EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
        std::vector<std::string> lines = linesOf(f.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.message);
        if (c.onlyLine) {
            EXPECT_EQ(lines.size(), 1u) << f.err;
        }
        EXPECT_EQ(f.out, "") << "nothing but --dump-prefs and print go to stdout";
    }
}

// The choices' ranges are the content's, not the game's: a content folder with three levels,
// one sky and a two-vehicle garage narrows them (the check runs before any scene is loaded).
TEST_F(GameOptions, ChoiceRangesComeFromTheContent) {
    namespace fs = std::filesystem;
    const std::string content = dir + "/content";
    fs::create_directories(content + "/scenes");
    fs::create_directories(content + "/vehicles");
    for (const char* car : {"car1.json", "car2.json"})
        fs::copy_file(std::string(TEST_CONTENT_DIR) + "/vehicles/" + car,
                      content + "/vehicles/" + car);
    std::ofstream(content + "/vehicles/garage.json") << R"({"vehicles": ["car1", "car2"]})";
    std::ofstream(content + "/scenes/build_list.json") << R"({"scenes": ["GamePlay"]})";
    std::ofstream(content + "/scenes/GamePlay.json") << R"({"objects": [{"name": "Level",
        "children": [{"name": "GameManager", "components": [{"type": "HudCameraScript",
        "levels": [{}, {}, {}], "skybox": ["day_sky"]}]}]}]})";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--level", "4"}, "--level 4: expected a whole number from 1 to 3"},
        {{"--vehicle", "3"}, "--vehicle 3: expected a whole number from 1 to 2"},
        {{"--mode", "1"}, "--mode 1: expected a whole number from 0 to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--content-dir", content};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Finished f = game(args);
        EXPECT_EQ(f.exitCode, 2);
        EXPECT_EQ(f.err, "game: " + c.message + " (game --help lists the options)\n");
    }
}

TEST_F(GameOptions, DataFolderWhenNoneIsGiven) {
    writeFile("plain-file", "not a folder");
    struct Case {
        const char* name;
        EnvChanges env;
        std::string created;  // empty: the run fails
    };
    const Case cases[] = {
        // XDG_DATA_HOME wins when it is set to an absolute path
        {"xdg", {{"XDG_DATA_HOME", dir + "/xdg"}}, dir + "/xdg/stunt-drive"},
        // a relative XDG_DATA_HOME is ignored, as the XDG rules say
        {"relative xdg",
         {{"XDG_DATA_HOME", "relative/xdg"}},
         dir + "/home/.local/share/stunt-drive"},
        {"home", {}, dir + "/home/.local/share/stunt-drive"},
        // a data folder that cannot be made is exit 2
        {"blocked", {{"XDG_DATA_HOME", dir + "/plain-file"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvChanges e = env;
        for (const auto& [k, v] : c.env) e[k] = v;
        Finished f = runGame({"--headless", "--seconds", "0"}, e);
        if (c.created.empty()) {
            EXPECT_EQ(f.exitCode, 2);
            EXPECT_EQ(f.err, "game: cannot create the saved-progress directory " + dir +
                                 "/plain-file/stunt-drive: Not a directory\n");
        } else {
            EXPECT_EQ(f.exitCode, 0) << f.err;
            EXPECT_TRUE(std::filesystem::is_directory(c.created));
            EXPECT_NE(f.err.find("saved progress in " + c.created), std::string::npos) << f.err;
        }
    }
}

TEST_F(GameOptions, HelpListsEveryOption) {
    Finished f = runGame({"--help"}, env);
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_EQ(f.err, "");
    for (const char* option :
         {"--headless", "--data-dir DIR", "--content-dir DIR", "--scene NAME", "--seconds S",
          "--scenario FILE", "--dump-prefs", "--log FILE", "--strict", "--level N", "--vehicle N",
          "--mode N", "--autopilot", "--screenshot FILE", "--at S", "--ads WORD",
          "--returning-player", "--help"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(f.out.find("\n  " + std::string(option) + " "), std::string::npos) << f.out;
    }
}

TEST_F(GameOptions, LogLinesGoToStderrAndTheLogFile) {
    const std::string logFile = dir + "/game.log";
    std::vector<std::string> args = sandboxStart();
    args.insert(args.end(), {"--seconds", "1.5", "--log", logFile});
    Finished f = game(args);
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.out, "");
    // The boot scene's ad service starts the ad network on its way to the sandbox.
    std::vector<std::string> expected = {"Scene \"Boot\" started; saved progress in " + dataDir(),
                                         "Accepted Terms of Service",
                                         "Adapter: LocalAdNetwork is initialized.",
                                         "Adapter: MediationPartner not ready.",
                                         "HandleRewardedAdLoaded event received",
                                         "Sandbox run 1 counted"};
    EXPECT_EQ(linesOf(f.err), expected);
    std::ifstream in(logFile);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(linesOf(text), expected);
}

}  // namespace
}  // namespace game::test
