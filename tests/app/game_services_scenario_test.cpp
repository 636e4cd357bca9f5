/*
 * Runs the game on scripted result screens and judges each run by its exit code and error text.
 * One test chains several runs over the same data folder, so each total builds on the run before
 * and their order matters. The other starts the game on a content folder whose services settings
 * lack an entry.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace game::test {
namespace {

// A level-1 result as the outcome writer leaves it, presented in "Game Over" once the start-up
// has brought the game to the sandbox.
const char* const kLevelOneResult =
    "wait-until-scene Sandbox 20\n"
    "pref-int Level 1\n"
    "pref-int Earning 170\n"
    "pref-string GameOver LevelComplete\n"
    "load \"Game Over\"\n"
    "frames 2\n";

struct GameServicesRun : GameFixture {
    // The checks are appended to the shared opening, so they run two frames after the result
    // screen is loaded.
    Finished result(const std::string& checks, std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--returning-player", "--scene", "Sandbox"});
        return scenario(kLevelOneResult + checks, std::move(extra));
    }
};

// The facility's records outlive the run, so the achievement pays once per player, not once
// per result screen; signed out, nothing is reported and nothing pays.
TEST_F(GameServicesRun, TheFirstLevelOneResultPaysTheAchievementAndTheSecondDoesNot) {
    // The score expected is the total before the achievement pays: 170 is reported, then 1000 is
    // added, leaving 1170.
    Finished first = result(
        "expect-achievement achievement_level_1_completed true\n"
        "expect-achievement achievement_levels_finished false\n"
        "expect-score-reported 170\n"
        "expect-pref TotalEarning 1170\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;

    // Starts from the saved 1170 and adds only 170, so the score reported and the total agree at
    // 1340.
    Finished second = result(
        "expect-score-reported 1340\n"
        "expect-pref TotalEarning 1340\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;

    // A deliberately wrong score shows that a failed check ends with exit code 1; the total is now
    // 1340 + 170 = 1510.
    Finished failed = result("expect-score-reported 99\n");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("expected a score of 99 reported, got 1510"), std::string::npos)
        << failed.err;

    // Without this the total would carry on from the runs above instead of starting at zero.
    std::filesystem::remove_all(dataDir());
    // The second load adds the 170 again and, now signed in, the 1000: 170 + 170 + 1000 = 1340.
    Finished signedOut = result(
        "expect-achievement achievement_level_1_completed false\n"
        "expect-pref TotalEarning 170\n"
        "services-signed-in true\n"
        "load \"Game Over\"\n"
        "frames 2\n"
        "expect-achievement achievement_level_1_completed true\n"
        "expect-pref TotalEarning 1340\n",
        {"--signed-out"});
    EXPECT_EQ(signedOut.exitCode, 0) << signedOut.err;
}

TEST_F(GameServicesRun, ABadSettingsFileStopsTheGameNamingTheField) {
    const std::string content = dir + "/content";
    std::filesystem::create_directories(content);
    // The rest of the content is linked from the real folder, leaving the settings file as the one
    // thing that differs.
    for (const char* entry :
         {"scenes", "clips", "fonts", "materials", "vehicles", "levels", "deployment.json"})
        std::filesystem::create_directory_symlink(std::string(TEST_CONTENT_DIR) + "/" + entry,
                                                  content + "/" + entry);
    writeFile("content/game_services.json", R"({"achievements": {}, "leaderboards": {}})");
    Finished run = game({"--content-dir", content, "--seconds", "0.1"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("game: game_services.json: "
                           "achievements.achievement_level_1_completed: missing"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace game::test
