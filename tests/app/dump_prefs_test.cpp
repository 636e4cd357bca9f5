/*
 * Checks what `--dump-prefs` writes to stdout by running the game as a child process on the test's
 * own data folder. The `pref-*` script commands set the keys, and the output is compared byte for
 * byte. Runs within one test share that folder, so a second run sees what the first one saved.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game_fixture.h"

namespace game::test {
namespace {

using DumpPrefs = GameFixture;

TEST_F(DumpPrefs, OneJsonLineAfterWhatTheScenarioPrinted) {
    Finished f = sandboxScenario(
        "pref-int Coins 5\n"
        "pref-int Debt -3\n"
        "pref-float Whole 3\n"
        "pref-float Part 0.1\n"
        "pref-string Name say \"hi\" \\ bye\n"
        "pref-string Empty \"\"\n"
        "print Sandbox SandboxDemo.bumps\n",
        {"--dump-prefs"});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    // Sorted keys; ints as integers, floats always with a decimal point, strings escaped.
    const std::string json =
        R"({"Coins":5,"Debt":-3,"Empty":"","GDPRShown":1,"Name":"say \"hi\" \\ bye","Part":0.1,"Whole":3.0})";
    EXPECT_EQ(f.out, "SandboxDemo.bumps = 0\n" + json + "\n");

    nlohmann::json parsed = nlohmann::json::parse(json);
    EXPECT_TRUE(parsed["Coins"].is_number_integer());
    EXPECT_TRUE(parsed["Whole"].is_number_float()) << "a whole float still reads back as a float";

    // The store kept every key: a later run dumps the same object.
    Finished again = game({"--seconds", "0", "--dump-prefs"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, json + "\n");
}

TEST_F(DumpPrefs, FreshStoreDumpsAnEmptyObject) {
    // Without the sandbox start no GDPRShown key turns up, unlike in the scripted run above.
    Finished f = game({"--seconds", "0", "--dump-prefs"});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.out, "{}\n");
}

TEST_F(DumpPrefs, DumpedEvenWhenTheScenarioFails) {
    // Level is 4 when 5 is expected, hence exit code 1, yet the 4 still reaches the dump.
    Finished f = scenario("pref-int Level 4\nexpect-pref Level 5\n", {"--dump-prefs"});
    EXPECT_EQ(f.exitCode, 1);
    EXPECT_EQ(f.out, "{\"Level\":4}\n");
}

}  // namespace
}  // namespace game::test
