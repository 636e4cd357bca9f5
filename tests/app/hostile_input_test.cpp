#include <gtest/gtest.h>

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
        const std::string mine = dir + "/mine";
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
                                     deep(100000) + "\n");
        EXPECT_EQ(f.exitCode, 2) << f.err.substr(0, 2000);
        EXPECT_TRUE(hasLineStarting(f.err, dir + "/run.scn:2: ")) << f.err.substr(0, 2000);
    }
}

}  // namespace
}  // namespace game::test
