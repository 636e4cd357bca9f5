#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "platform/store/prefs_database.h"
#include "tests/support/small_disk.h"

namespace game::test {
namespace {

// Writes "SandboxWrite<i>" = i each frame, logging each write once it has returned, for
// longer than any test waits.
constexpr const char* kWriter =
    "frames 1\ncall Sandbox SandboxDemo.writeEachFrame 1000000\nwait 100000\n";
constexpr const char* kWrotePrefix = "Sandbox wrote ";

struct SavedProgress : GameFixture {
    // A headless sandbox run on the small disk, dumping what the disk holds at its end.
    static std::vector<std::string> onDisk(const engine::test::SmallDisk& disk) {
        return withArgs({"--headless", "--data-dir", disk.path(), "--dump-prefs"}, sandboxStart());
    }
    static std::vector<std::string> withArgs(std::vector<std::string> args,
                                             const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::unique_ptr<GameProcess> startWriter() {
        std::string script = writeFile("writer.scn", kWriter);
        return std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--data-dir", dataDir(), "--scenario", script,
                                     "--returning-player", "--scene", "Sandbox"},
            env);
    }
};

TEST_F(SavedProgress, EveryWriteThatReturnedSurvivesAKill) {
    auto writer = startWriter();
    int lastSeen = -1;
    auto line = writer->waitForErrLine([&](const std::string& l) {
        if (!l.starts_with(kWrotePrefix)) return false;
        lastSeen = std::stoi(l.substr(std::strlen(kWrotePrefix)));
        return lastSeen >= 300;
    });
    ASSERT_TRUE(line) << "the writer ended before it had written enough";
    writer->kill(SIGKILL);
    Finished killed = writer->finish();
    EXPECT_EQ(killed.exitCode, -1) << "it died on the signal";

    Finished after = game({"--seconds", "0", "--dump-prefs"});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(linesOf(after.err),
              std::vector<std::string>{"Scene \"Boot\" started; saved progress in " + dataDir()})
        << "the store opens cleanly: nothing moved aside, nothing reported";
    nlohmann::json dump = nlohmann::json::parse(after.out);
    for (int i = 0; i <= lastSeen; ++i) {
        std::string key = "SandboxWrite" + std::to_string(i);
        ASSERT_TRUE(dump.contains(key)) << key << " was written before the kill";
        EXPECT_EQ(dump[key], i);
    }
}

TEST_F(SavedProgress, ASecondGameOnTheSameFolderIsRefused) {
    auto writer = startWriter();
    ASSERT_TRUE(writer->waitForErrLine([](const std::string& l) {
        return l.starts_with(kWrotePrefix);
    })) << "the first game holds the store once it writes";

    // A lock file deleted under the first game (as older versions used) changes nothing.
    std::filesystem::remove(dataDir() + "/prefs.lock");
    Finished second = game({"--seconds", "0", "--dump-prefs"});
    EXPECT_EQ(second.exitCode, 2);
    std::vector<std::string> lines = linesOf(second.err);
    ASSERT_EQ(lines.size(), 1u) << second.err;
    EXPECT_TRUE(lines[0].starts_with("game: ")) << lines[0];
    EXPECT_NE(lines[0].find(dataDir()), std::string::npos)
        << "the message names the folder: " << lines[0];
    EXPECT_EQ(second.out, "") << "nothing is dumped from a store that was not opened";

    writer->kill(SIGKILL);
    writer->finish();
    Finished third = game({"--seconds", "0"});
    EXPECT_EQ(third.exitCode, 0) << "the claim ends with the process that held it: " << third.err;
}

// Stopped from outside, a headless run ends as a closed window does: cleanly, its progress
// dumped, exit code 0.
TEST_F(SavedProgress, AHeadlessRunEndsCleanlyOnAStopSignal) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        GameProcess run({"--headless", "--data-dir", dataDir(), "--returning-player", "--scene",
                         "Sandbox", "--seconds", "100000", "--dump-prefs"},
                        env);
        ASSERT_TRUE(run.waitForErrLine(
            [](const std::string& l) { return l.starts_with("Scene \"Boot\" started"); }));
        run.kill(sig);
        Finished f = run.finish();
        EXPECT_EQ(f.exitCode, 0) << f.err;
        EXPECT_NE(f.out.find("\"GDPRShown\":1"), std::string::npos) << f.out;
    }
}

// A full disk is no silent loss: said once, the dump shows what the disk holds, and the exit
// code says that progress was lost.
TEST_F(SavedProgress, AFullDiskIsToldAndTheRunSaysItLostProgress) {
    engine::test::SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    std::vector<std::string> args = onDisk(disk);
    ASSERT_EQ(runGame(withArgs(args, {"--seconds", "0"}), env).exitCode, 0);

    // Room for the store to open and take a little, not for all of the run's writes.
    disk.fill(96 << 10);
    const std::string big(32 << 10, 'b');
    std::string script =
        writeFile("full.scn", std::string(kReachSandbox) + "pref-string A " + big +
                                  "\npref-string B " + big + "\npref-string C " + big + "\n");
    args.insert(args.end(), {"--scenario", script});
    Finished f = runGame(args, env);
    EXPECT_EQ(f.exitCode, 4) << f.err.substr(0, 2000);
    const std::string lost = "game: saved progress did not reach the disk for ";
    std::string keys;
    int told = 0;
    for (const auto& line : linesOf(f.err)) {
        told += line.find("progress cannot be saved") != std::string::npos;
        if (line.starts_with(lost)) keys = line.substr(lost.size());
    }
    EXPECT_EQ(told, 1) << "one spell, said once: " << f.err.substr(0, 2000);
    ASSERT_FALSE(keys.empty()) << f.err.substr(0, 2000);
    ASSERT_NE(f.out.rfind('{'), std::string::npos) << f.out;
    auto dump = nlohmann::json::parse(f.out.substr(f.out.rfind('{')));
    for (const char* key : {"A", "B", "C"}) {
        if (keys.find(key) != std::string::npos) {
            EXPECT_FALSE(dump.contains(key)) << key << ": the dump shows the disk, not memory";
        }
    }
    EXPECT_EQ(dump.value("GDPRShown", 0), 1) << "what was saved before is there";
}

// Space that comes back while the game runs lets every pending write reach the disk: the run
// that was told of the full disk ends as one that lost nothing.
TEST_F(SavedProgress, SpaceFreedMidRunLetsThePendingWritesReachTheDisk) {
    engine::test::SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    std::vector<std::string> args = onDisk(disk);
    const std::vector<std::string> first = withArgs(args, {"--seconds", "0"});
    ASSERT_EQ(runGame(first, env).exitCode, 0);

    disk.fill(96 << 10);
    const std::string big(32 << 10, 'b');
    std::string script = writeFile("full.scn", std::string(kReachSandbox) + "pref-string A " + big +
                                                   "\npref-string B " + big + "\npref-string C " +
                                                   big + "\nwait 100000\n");
    args.insert(args.end(), {"--scenario", script});
    GameProcess run(args, env);
    ASSERT_TRUE(run.waitForErrLine([](const std::string& l) {
        return l.find("progress cannot be saved") != std::string::npos;
    })) << "the full disk is told";
    disk.free();
    run.kill(SIGTERM);
    Finished f = run.finish();
    EXPECT_EQ(f.exitCode, 0) << "nothing was lost in the end: " << f.err.substr(0, 2000);
    EXPECT_NE(f.err.find("saving works again"), std::string::npos) << f.err.substr(0, 2000);

    Finished after = runGame(first, env);
    ASSERT_EQ(after.exitCode, 0) << after.err;
    auto dump = nlohmann::json::parse(after.out);
    for (const char* key : {"A", "B", "C"}) EXPECT_EQ(dump.value(key, ""), big) << key;
}

// A folder where SQLite keeps the store's shared-memory index makes every write fail, for
// root too and with no file system to mount: the run that keeps it says it lost progress and
// dumps what the disk holds; the run during which it goes ends with every write on disk.
TEST_F(SavedProgress, AnUnwritableStoreIsToldAndItsWritesLandOnceItIsWritable) {
    ASSERT_EQ(game({"--seconds", "0", "--returning-player"}).exitCode, 0);
    const std::string index = dataDir() + "/" + engine::kPrefsFileName + "-shm";
    ASSERT_TRUE(std::filesystem::create_directory(index));
    const std::string writes = std::string(kReachSandbox) + "pref-string A ant\npref-int B 7\n";

    Finished kept = sandboxScenario(writes.substr(std::strlen(kReachSandbox)), {"--dump-prefs"});
    EXPECT_EQ(kept.exitCode, 4) << kept.err;
    int told = 0;
    for (const auto& line : linesOf(kept.err))
        told += line.find("progress cannot be saved") != std::string::npos;
    EXPECT_EQ(told, 1) << "one spell, said once: " << kept.err;
    EXPECT_NE(kept.err.find("game: saved progress did not reach the disk for A, B"),
              std::string::npos)
        << kept.err;
    auto dump = nlohmann::json::parse(kept.out);
    EXPECT_FALSE(dump.contains("A")) << "the dump shows the disk, not memory: " << kept.out;
    EXPECT_EQ(dump.value("GDPRShown", 0), 1) << "what was saved before is there";

    std::vector<std::string> args = {"--headless", "--data-dir", dataDir(), "--scenario",
                                     writeFile("wait.scn", writes + "wait 100000\n")};
    std::vector<std::string> start = sandboxStart();
    args.insert(args.end(), start.begin(), start.end());
    GameProcess run(args, env);
    ASSERT_TRUE(run.waitForErrLine([](const std::string& l) {
        return l.find("progress cannot be saved") != std::string::npos;
    })) << "the unwritable store is told";
    std::filesystem::remove(index);
    run.kill(SIGTERM);
    Finished f = run.finish();
    EXPECT_EQ(f.exitCode, 0) << "nothing was lost in the end: " << f.err;
    EXPECT_NE(f.err.find("saving works again"), std::string::npos) << f.err;
    auto after = nlohmann::json::parse(game({"--seconds", "0", "--dump-prefs"}).out);
    EXPECT_EQ(after.value("A", ""), "ant");
    EXPECT_EQ(after.value("B", 0), 7);
}

}  // namespace
}  // namespace game::test
