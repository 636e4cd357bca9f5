#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "game_fixture.h"

namespace game::test {
namespace {

using AdsFlow = GameFixture;

constexpr const char* kNoAdService = "Cannot Find Gameobject with script Attached";

// A new player's way in: the terms dialog holds the start until accepted, then the splash,
// the menu with its top-right banner, level 1 with its top banner taking the one banner slot,
// and the menu again with a new top-right banner. Every request names the test device and
// the child-directed tag; nothing asks for an ad service that is not there.
TEST_F(AdsFlow, FirstStartThroughTheTermsToTheMenuAndALevel) {
    const char* script =
        "frames 1\n"
        "expect-overlay \"Terms of Service\" true\n"
        "expect-pref GDPRShown 0\n"
        "wait 1\n"
        "expect-scene Boot\n"
        "press-dialog Accept\n"
        "wait-until-scene Splash 1\n"
        "expect-overlay \"Terms of Service\" false\n"
        "expect-pref GDPRShown 1\n"
        "expect-log Accepted Terms of Service\n"
        "wait-until-scene \"Main Menu\" 5\n"
        "wait 0.5\n"
        "expect-banners top-right\n"
        "click Canvas/Play\n"
        "wait-until-scene GamePlay 5\n"
        "wait 0.5\n"
        "expect-banners top\n"
        "expect-ad-request anchor top\n"
        "load \"Main Menu\"\n"
        "wait 0.5\n"
        "expect-banners top-right\n"
        "expect-ad-requests interstitial 1\n"
        "expect-every-ad-request test-device 0123456789ABCDEF0123456789ABCDEF\n"
        "expect-every-ad-request child-directed 1\n"
        "expect-every-ad-request extra.npa 0\n";
    Finished f = scenario(script, {"--strict"});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.err.find(kNoAdService), std::string::npos) << f.err;

    Finished second = scenario(
        "frames 1\nexpect-scene Splash\n"
        "expect-overlay \"Terms of Service\" false\n");
    EXPECT_EQ(second.exitCode, 0) << second.err;
}

// --scene and --level start where they say, through the boot scene: the ad service is alive
// there and the scene's own banner shows.
TEST_F(AdsFlow, TheCommandLineStartsWhereItSaysWithTheAdServiceAlive) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* scene;
        const char* banner;
    };
    const Case cases[] = {
        {"a level", {"--level", "2"}, "GamePlay", "top"},
        {"the menu", {"--scene", "Main Menu"}, "\"Main Menu\"", "top-right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back("--returning-player");
        Finished f = scenario(std::string("wait-until-scene ") + c.scene +
                                  " 2\nwait 0.5\nexpect-banners " + c.banner + "\n",
                              args);
        EXPECT_EQ(f.exitCode, 0) << f.err;
        EXPECT_EQ(f.err.find(kNoAdService), std::string::npos) << f.err;
    }
}

// A game killed while the terms dialog is up has not accepted them: the next start asks again.
TEST_F(AdsFlow, AGameKilledDuringTheTermsDialogAsksAgain) {
    GameProcess first({"--headless", "--data-dir", dataDir(), "--scenario",
                       writeFile("wait.scn", "wait 100000\n")},
                      env);
    ASSERT_TRUE(first.waitForErrLine(
        [](const std::string& l) { return l == "Consent: terms of service dialog shown"; }));
    first.kill(SIGKILL);
    first.finish();

    Finished again = scenario(
        "frames 1\nexpect-overlay \"Terms of Service\" true\n"
        "expect-pref GDPRShown 0\n",
        {"--dump-prefs"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "{}\n");
}

// `--ads` drives the network from the command line: each word shows in what the ad service
// logs; a word it does not know is exit 2.
TEST_F(AdsFlow, TheAdsOptionSetsTheNetworkUp) {
    struct Case {
        const char* name;
        const char* word;
        const char* script;
    };
    const Case cases[] = {
        {"answers at once", "fill", "frames 2\nexpect-log HandleRewardedAdLoaded event received\n"},
        {"no fill", "nofill",
         "wait 0.5\nexpect-log HandleRewardedAdFailedToLoad event received with message: No "
         "fill\n"},
        {"slow answers", "slow",
         "wait 4.5\nclear-log\nwait 1\nexpect-log HandleRewardedAdLoaded event received\n"},
        {"shows fail", "fail-show",
         "wait 0.5\ncall AdsPlugin AdsPluginScript.ShowRewardedAd\nframes 2\n"
         "expect-log HandleRewardedAdFailedToShow event received with message: The ad could not "
         "be shown\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = sandboxStart();
        args.insert(args.end(), {"--ads", c.word});
        Finished f = scenario(c.script, args);
        EXPECT_EQ(f.exitCode, 0) << f.err;
    }
    Finished bad = game({"--ads", "plenty"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err,
              "game: --ads plenty: expected fill, nofill, slow or fail-show (game --help lists the "
              "options)\n");
}

// A deployment file with a bad value stops the game before it starts, naming file and field.
TEST_F(AdsFlow, ABadDeploymentFileIsExitTwo) {
    namespace fs = std::filesystem;
    std::string content = dir + "/content";
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(TEST_CONTENT_DIR)) {
        if (entry.path().filename() != "deployment.json")
            fs::create_directory_symlink(entry.path(),
                                         content + "/" + entry.path().filename().string());
    }
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/deployment.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    text.replace(text.find("https://store.example.com/apps"), 6, "file:");
    writeFile("content/deployment.json", text);
    Finished f = game({"--content-dir", content, "--seconds", "0"});
    EXPECT_EQ(f.exitCode, 2);
    EXPECT_EQ(f.err, "game: " + content +
                         "/deployment.json: links.storePage = "
                         "\"file://store.example.com/apps/stunt-drive\", expected an http or "
                         "https link\n");
}

}  // namespace
}  // namespace game::test
