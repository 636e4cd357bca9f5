#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_process.h"
#include "tests/support/temp_dir.h"

namespace game::test {

// A fresh folder per test that stands in for the user's home, so that no run touches the
// real one; the game's data goes to data/ inside it unless a test says otherwise.
struct GameFixture : ::testing::Test {
    engine::test::TempDir folder;
    const std::string dir = folder.path;
    EnvChanges env;

    GameFixture() {
        std::filesystem::create_directories(dir + "/home");
        env = {{"HOME", dir + "/home"},
               {"XDG_DATA_HOME", std::nullopt},
               {"STUNT_DRIVE_CONTENT_DIR", std::nullopt}};
    }

    std::string dataDir() const { return dir + "/data"; }

    // Tests that are not about the terms dialog start as a returning player, in the sandbox:
    // the boot scene's ad service runs its start-up in the first frame and loads the sandbox
    // at that frame's end, so a script reaches it with `frames 1` (kReachSandbox).
    static std::vector<std::string> sandboxStart() {
        return {"--returning-player", "--scene", "Sandbox"};
    }
    static constexpr const char* kReachSandbox = "frames 1\n";

    std::string writeFile(const std::string& name, const std::string& text) const {
        return folder.write(name, text);
    }

    // The game, headless, on this test's data folder, with `extra` options.
    Finished game(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args, env);
    }
    Finished scenario(const std::string& text, std::vector<std::string> extra = {}) const {
        extra.insert(extra.begin(), {"--scenario", writeFile("run.scn", text)});
        return game(std::move(extra));
    }
    // A script run in the sandbox as a returning player, from its first frame there.
    Finished sandboxScenario(const std::string& text, std::vector<std::string> extra = {}) const {
        std::vector<std::string> start = sandboxStart();
        extra.insert(extra.begin(), start.begin(), start.end());
        return scenario(kReachSandbox + text, std::move(extra));
    }
};

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0, nl;
    while ((nl = text.find('\n', start)) != std::string::npos) {
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

}  // namespace game::test
