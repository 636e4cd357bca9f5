// The generated scenes are written by the build, not kept in the tree: these tests hold the
// generator's program to what the build relies on.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "tools/levelgen/gameplay_scene.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;

const std::string kSourceContent = std::string(TEST_SOURCE_DIR) + "/content";

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Finished {
    int exitCode = -1;
    std::string err;
};

// The generator's program with `args`, its stderr kept in `dir`.
Finished runLevelgen(const std::vector<std::string>& args, const std::string& dir) {
    std::string command = "'" LEVELGEN_BINARY "'";
    for (const std::string& a : args) command += " '" + a + "'";
    const std::string err = dir + "/levelgen.err";
    command += " >/dev/null 2>'" + err + "'";
    int status = std::system(command.c_str());
    Finished run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = fileText(err);
    return run;
}

// The folders the generator reads, copied with every folder's files made in reverse name order,
// so that a directory listed in the order its files were made lists them backwards.
void copyBackwards(const fs::path& from, const fs::path& to) {
    for (const char* folder : {"levels", "vehicles"}) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(from / folder))
            files.push_back(entry.path());
        std::sort(files.rbegin(), files.rend());
        fs::create_directories(to / folder);
        for (const fs::path& f : files) fs::copy_file(f, to / folder / f.filename());
    }
}

TEST(GeneratedScene, TheBuildsSceneIsWhatTheDescriptionsMake) {
    const fs::path built = fs::path(TEST_CONTENT_DIR) / "scenes" / "GamePlay.json";
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(built)))
        << built << " is the build's own file, not a link into the source tree";
    auto text = generateGamePlay(kSourceContent);
    ASSERT_TRUE(text) << text.error();
    EXPECT_TRUE(fileText(built) == *text)
        << built << " is stale: the build does not run the generator when its inputs change";
}

TEST(GeneratedScene, RunsWriteTheSameBytesWhateverOrderTheFilesAreListedIn) {
    engine::test::TempDir dir;
    copyBackwards(kSourceContent, dir.path + "/backwards");
    const std::string first = dir.path + "/first.json", second = dir.path + "/second.json";
    Finished a =
        runLevelgen({"--content", kSourceContent, "--scene", "GamePlay", "--out", first}, dir.path);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    Finished b = runLevelgen(
        {"--content", dir.path + "/backwards", "--scene", "GamePlay", "--out", second}, dir.path);
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const std::string text = fileText(first);
    EXPECT_GT(text.size(), 100000u);
    EXPECT_TRUE(text == fileText(second));
    EXPECT_TRUE(text == fileText(fs::path(TEST_CONTENT_DIR) / "scenes" / "GamePlay.json"));
}

// A run that cannot write the scene says why and leaves the scene of the last good run as it
// was, so that the build neither loads half a scene nor takes a failed run as done.
TEST(GeneratedScene, AFailedRunLeavesThePreviousSceneAlone) {
    engine::test::TempDir dir;
    copyBackwards(kSourceContent, dir.path + "/content");
    std::ofstream(dir.path + "/content/levels/level04.json") << "{\"level\": 4,";
    const std::string out = dir.path + "/scenes/GamePlay.json";
    fs::create_directories(dir.path + "/scenes");
    std::ofstream(out) << "the last good scene";
    fs::create_directories(dir.path + "/empty/levels");
    std::ofstream(dir.path + "/plain") << "a file where a folder should be";

    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::string content = dir.path + "/content";
    const Case cases[] = {
        // a description with a mistake: named with its file
        {"broken level",
         {"--content", content, "--scene", "GamePlay", "--out", out},
         1,
         "levelgen: level04.json: not valid JSON"},
        // a content folder without descriptions
        {"no levels",
         {"--content", dir.path + "/empty", "--scene", "GamePlay", "--out", out},
         1,
         "levelgen: " + dir.path + "/empty/levels: no level descriptions (*.json)"},
        // an output folder that cannot be made
        {"blocked output",
         {"--content", kSourceContent, "--scene", "GamePlay", "--out", dir.path + "/plain/x.json"},
         1,
         "levelgen: cannot create " + dir.path + "/plain"},
        // only the scenes the generator knows, listed when another is asked for
        {"unknown scene",
         {"--content", kSourceContent, "--scene", "Nope", "--out", out},
         2,
         "levelgen: no generated scene \"Nope\" (there are GamePlay, Game Over, FreeMode, Main "
         "Menu)"},
        // every option is needed, once
        {"no output",
         {"--content", kSourceContent, "--scene", "GamePlay"},
         2,
         "levelgen: levelgen --content DIR --scene NAME --out FILE"},
        {"no value",
         {"--content", kSourceContent, "--scene", "GamePlay", "--out"},
         2,
         "levelgen: --out needs a value (levelgen --content DIR --scene NAME --out FILE)"},
        {"given twice",
         {"--scene", "GamePlay", "--scene", "GamePlay"},
         2,
         "levelgen: --scene is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finished run = runLevelgen(c.args, dir.path);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(fileText(out), "the last good scene");
        EXPECT_FALSE(fs::exists(out + ".partial"));
    }
}

}  // namespace
}  // namespace levelgen
