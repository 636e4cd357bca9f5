#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "game_fixture.h"

namespace game::test {
namespace {

// Input a hostile user controls: each is refused with one line naming the file and the place,
// and the game ends with exit code 2, never on a signal.
struct HostileInput : GameFixture {
    // A content folder of its own whose only scene is `sceneText`.
    std::string contentWith(const std::string& sceneText) const {
        std::string mine = dir + "/mine";
        std::filesystem::create_directories(mine + "/scenes");
        for (const char* shared : {"vehicles", "deployment.json"})
            if (!std::filesystem::exists(mine + "/" + shared))
                std::filesystem::create_symlink(std::string(TEST_CONTENT_DIR) + "/" + shared,
                                                mine + "/" + shared);
        writeFile("mine/scenes/build_list.json", R"({"scenes": ["Marker"]})");
        writeFile("mine/scenes/Marker.json", sceneText);
        return mine;
    }

    static bool hasLineStarting(const std::string& text, const std::string& start) {
        std::vector<std::string> lines = linesOf(text);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
};

std::string deep(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

TEST_F(HostileInput, ASceneFileIsRefusedAtStartUp) {
    struct Case {
        const char* name;
        std::string scene;
        std::string line;  // how the line on stderr starts
    };
    const std::string camera =
        R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "fov": )";
    const Case cases[] = {
        // no float holds it: the parser itself refuses it, with the place
        {"number out of range", camera + "1e309}]}]}",
         "game: Marker.json: not valid JSON: number overflow parsing '1e309' at line 1, "
         "column 71"},
        // a value nested past what describing it can recurse through
        {"deep nesting", camera + deep(100000) + "}]}]}",
         "game: Marker.json: not valid JSON: nested deeper than 64 levels at line 1, column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finished f = game({"--content-dir", contentWith(c.scene), "--seconds", "0"});
        EXPECT_EQ(f.exitCode, 2) << f.err;
        EXPECT_TRUE(hasLineStarting(f.err, c.line)) << f.err;
    }
}

// Scenario values are read as JSON first, so they meet the same depth limit; too deep, the
// value is only a word, which the field refuses.
TEST_F(HostileInput, ADeepScenarioValueIsRefusedOnItsLine) {
    for (const char* command : {"set", "expect-field"}) {
        SCOPED_TRACE(command);
        Finished f = sandboxScenario(std::string(command) + " Sandbox SandboxDemo.bumps " +
                                     deep(20000) + "\n");
        EXPECT_EQ(f.exitCode, 2) << f.err.substr(0, 2000);
        EXPECT_TRUE(hasLineStarting(f.err, dir + "/run.scn:2: ")) << f.err.substr(0, 2000);
    }
}

// What the command line points at: a script that never ends or is no file, a data folder that
// is not the player's own.
TEST_F(HostileInput, FilesAndFoldersOnTheCommandLineAreChecked) {
    const std::string foreign = dir + "/foreign";
    std::filesystem::create_directories(foreign);
    const bool canGiveAway = ::geteuid() == 0 && ::chown(foreign.c_str(), 65534, 65534) == 0;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string line;
    };
    const std::vector<Case> cases = {
        // read only as far as a script may go, then refused (it grew without end)
        {"endless script",
         {"--scenario", "/dev/zero"},
         "game: /dev/zero: the scenario file is longer than 1048576 bytes"},
        // a folder reads as nothing, which used to pass as an empty script
        {"folder as script",
         {"--scenario", dir},
         "game: " + dir + ": the scenario file is a folder"},
    };
    std::vector<Case> all = cases;
    all.push_back({"root as data folder",
                   {"--data-dir", "/"},
                   "game: the data folder / is the root of a file system; choose a folder of its "
                   "own"});
    if (canGiveAway)
        all.push_back({"someone else's data folder",
                       {"--data-dir", foreign},
                       "game: the data folder " + foreign +
                           " belongs to another user; choose a folder of your own"});
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--headless", "--seconds", "1"};
        if (c.args.front() != "--data-dir") args.insert(args.end(), {"--data-dir", dataDir()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        Finished f = runGame(args, env);
        EXPECT_EQ(f.exitCode, 2) << f.err;
        EXPECT_TRUE(hasLineStarting(f.err, c.line)) << f.err;
    }
    if (!canGiveAway) GTEST_SKIP() << "not root: no folder of another user to try";
}

}  // namespace
}  // namespace game::test
