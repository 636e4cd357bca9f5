#include <gtest/gtest.h>

#include "game_fixture.h"

namespace game::test {
namespace {

using SandboxScenario = GameFixture;

// The sandbox scene end to end: its routine counts the run after one game second, shows its
// marker and logs; its operations answer `call`; its quit ends the run before later lines.
TEST_F(SandboxScenario, CountsRunsAcrossRestarts) {
    const char* script =
        "expect-scene Sandbox\n"
        "expect-active Sandbox/Counted false\n"
        "wait-until-active Sandbox/Counted true 2\n"
        "expect-log Sandbox run 1 counted\n"
        "expect-pref SandboxRuns 1\n"
        "expect-field @SandboxDemo SandboxDemo.runs 1\n"
        "# it spins 90 degrees a second of game time\n"
        "expect-field #Sandbox Transform.rotation \"0 90 0\" 2\n"
        "call Sandbox SandboxDemo.bump 3\n"
        "call #Sandbox SandboxDemo.bump 4\n"
        "expect-pref SandboxBumps 7\n"
        "print Sandbox SandboxDemo.bumps\n"
        "place Sandbox/Counted 1 2 3\n"
        "print @SandboxDemo.marker Transform.position\n"
        "call Sandbox SandboxDemo.quit\n"
        "frames 1\n"
        "expect-pref NeverReached 1\n";
    Finished first = sandboxScenario(script, {"--dump-prefs"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out,
              "SandboxDemo.bumps = 7\n"
              "Transform.position = 1.0 2.0 3.0\n"
              "{\"GDPRShown\":1,\"SandboxBumps\":7,\"SandboxRuns\":1}\n");
    EXPECT_NE(first.err.find("Sandbox quits the game\n"), std::string::npos) << first.err;

    Finished second =
        sandboxScenario("wait-until-active Sandbox/Counted true 2\nexpect-pref SandboxRuns 2\n");
    EXPECT_EQ(second.exitCode, 0) << second.err;
}

// The run's real-time clock: 60 frames a second, and the routine waits one game second.
TEST_F(SandboxScenario, SecondsLimitTheRun) {
    struct Case {
        const char* name;
        const char* seconds;
        const char* dump;
    };
    const Case cases[] = {
        {"stops before the count", "0.9", "{\"GDPRShown\":1}\n"},
        {"stops after it", "1.1", "{\"GDPRShown\":1,\"SandboxRuns\":1}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir());
        std::vector<std::string> args = sandboxStart();
        args.insert(args.end(), {"--seconds", c.seconds, "--dump-prefs"});
        Finished f = game(args);
        EXPECT_EQ(f.exitCode, 0) << f.err;
        EXPECT_EQ(f.out, c.dump);
    }
}

}  // namespace
}  // namespace game::test
