#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "platform/window/virtual_display.h"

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

}  // namespace
}  // namespace game::test
