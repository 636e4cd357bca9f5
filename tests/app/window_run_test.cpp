#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "platform/store/prefs_database.h"
#include "platform/window/virtual_display.h"
#include "tests/support/read_only_file.h"

namespace game::test {
namespace {

// The game in a real window on a private Xvfb with software OpenGL; skipped with the reason
// where no X server can be started.
struct WindowRun : GameFixture {
    static void SetUpTestSuite() {
        std::string error;
        display() = engine::VirtualDisplay::start(1280, 720, &error);
        if (!display()) reason() = error;
    }
    static void TearDownTestSuite() { display().reset(); }
    static std::unique_ptr<engine::VirtualDisplay>& display() {
        static std::unique_ptr<engine::VirtualDisplay> d;
        return d;
    }
    static std::string& reason() {
        static std::string r;
        return r;
    }
    void SetUp() override {
        if (!display()) GTEST_SKIP() << "no X server for a window run: " << reason();
    }

    Finished window(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--data-dir", dataDir()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args, env);
    }
};

bool isPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    return in && std::string(head + 1, 3) == "PNG";
}

// The screenshot's state lives as long as the frames that read it: under the address
// sanitizer a run used to abort on the first frame after start-up.
TEST_F(WindowRun, AScreenshotAtATimeIsSavedAndTheRunEnds) {
    const std::string picture = dir + "/shot.png";
    std::vector<std::string> args = sandboxStart();
    args.insert(args.end(), {"--screenshot", picture, "--at", "0.5"});
    Finished f = window(args);
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_TRUE(isPng(picture)) << f.err;
}

// A store that can only be read is told once, in the log and by a toast the player sees, and
// the run ends saying that progress was lost; the dump shows the disk, not the memory.
TEST_F(WindowRun, AReadOnlyStoreIsToldOnceByAToast) {
    ASSERT_EQ(game({"--seconds", "0", "--returning-player"}).exitCode, 0);
    const std::string file = dataDir() + "/" + engine::kPrefsFileName;
    engine::test::ReadOnlyFile readOnly(file);
    if (!readOnly.made()) GTEST_SKIP() << readOnly.reason();

    std::string script =
        writeFile("read_only.scn", std::string(kReachSandbox) + "pref-int Coins 5\nframes 2\n" +
                                       "expect-toast Progress cannot be saved: " + file +
                                       " can only be read\n");
    std::vector<std::string> args = sandboxStart();
    args.insert(args.end(), {"--scenario", script, "--dump-prefs"});
    Finished f = window(args);
    EXPECT_EQ(f.exitCode, 4) << f.err;
    int told = 0;
    for (const auto& line : linesOf(f.err))
        told += line.find("progress cannot be saved") != std::string::npos;
    EXPECT_EQ(told, 1) << f.err;
    ASSERT_NE(f.out.rfind('{'), std::string::npos) << f.out;
    auto dump = nlohmann::json::parse(f.out.substr(f.out.rfind('{')));
    EXPECT_FALSE(dump.contains("Coins")) << f.out;
    EXPECT_EQ(dump.value("GDPRShown", 0), 1) << "what was saved before is there";
}

}  // namespace
}  // namespace game::test
