#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game_fixture.h"

namespace game::test {
namespace {

using ContentFolder = GameFixture;

// Where the game takes its content from: the option, else the variable, else the build's own
// folder, which holds the scenes the build generates beside the hand-written ones.
TEST_F(ContentFolder, TheOptionThenTheVariableThenTheBuildsFolder) {
    // A content folder of its own: the build's vehicles and one empty scene.
    const std::string mine = dir + "/mine";
    std::filesystem::create_directories(mine + "/scenes");
    std::filesystem::create_directory_symlink(std::string(TEST_CONTENT_DIR) + "/vehicles",
                                              mine + "/vehicles");
    writeFile("mine/scenes/build_list.json", R"({"scenes": ["Marker"]})");
    writeFile("mine/scenes/Marker.json", R"({"objects": []})");
    std::filesystem::create_symlink(std::string(TEST_CONTENT_DIR) + "/deployment.json",
                                    mine + "/deployment.json");
    // The build's folder opens on the boot scene, which then loads the generated level.
    const std::string reachesLevel = writeFile("level.scn", "wait-until-scene GamePlay 5\n");

    struct Case {
        const char* name;
        std::optional<std::string> variable;
        std::vector<std::string> args;  // after --headless --data-dir DIR
        int exitCode;
        std::string line;  // on stderr
    };
    const std::string started = "saved progress in " + dataDir();
    const Case cases[] = {
        // neither: the build's folder, where the generated level scene is
        {"the build's",
         std::nullopt,
         {"--level", "1", "--returning-player", "--scenario", reachesLevel},
         0,
         "Scene \"Boot\" started; " + started},
        {"the variable's", mine, {"--seconds", "0"}, 0, "Scene \"Marker\" started; " + started},
        // the option wins over the variable
        {"the option's",
         mine,
         {"--content-dir", TEST_CONTENT_DIR, "--seconds", "0"},
         0,
         "Scene \"Boot\" started; " + started},
        {"the variable names no content",
         dir,
         {"--seconds", "0"},
         2,
         "game: the content folder in STUNT_DRIVE_CONTENT_DIR, " + dir +
             " has no scenes/build_list.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvChanges e = env;
        e["STUNT_DRIVE_CONTENT_DIR"] = c.variable;
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Finished f = runGame(args, e);
        EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
        std::vector<std::string> lines = linesOf(f.err);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << f.err;
    }
}

}  // namespace
}  // namespace game::test
