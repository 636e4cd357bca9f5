// When saving fails: the player is told once per spell, the writes wait in memory, and they
// reach the disk as soon as it takes them again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/store/prefs_database.h"
#include "tests/platform/store/store_test_support.h"
#include "tests/support/read_only_file.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using test::QuietLog;
using test::ReadOnlyFile;
using test::SmallDisk;
using test::TempDir;

int linesWith(const Log& log, std::string_view part) {
    int n = 0;
    for (const auto& l : log.captured()) n += l.find(part) != std::string::npos;
    return n;
}

TEST(PrefsTrouble, AFullDiskIsSaidOnceAndPendingWritesLandWhenSpaceIsFreed) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    QuietLog log;
    auto prefs = test::openStore(disk.path(), log);
    std::vector<std::string> told;
    prefs->setTroubleListener([&](const std::string& reason) { told.push_back(reason); });
    prefs->setInt("kept", 1);

    disk.fill();
    // Values that need fresh pages; a small one may still fit where the log has room.
    const std::string big(8192, 'r');
    prefs->setString("car", big);
    prefs->setString("rival", big);
    prefs->setInt("coins", 60);
    EXPECT_EQ(prefs->getString("car"), big) << "the game goes on with what it set";
    std::vector<std::string> unsaved = prefs->unsavedKeys();
    EXPECT_NE(std::find(unsaved.begin(), unsaved.end(), "car"), unsaved.end());
    EXPECT_NE(std::find(unsaved.begin(), unsaved.end(), "rival"), unsaved.end());
    for (const auto& e : prefs->storedEntries()) EXPECT_NE(e.key, "car") << "not on disk";
    EXPECT_EQ(told.size(), 1u) << "one spell, told once";
    EXPECT_EQ(linesWith(log, "progress cannot be saved"), 1);

    disk.free();
    prefs->retryUnsaved();  // what a scene load does
    EXPECT_TRUE(prefs->unsavedKeys().empty());
    EXPECT_EQ(linesWith(log, "saving works again"), 1);
    prefs.reset();
    auto reopened = test::openStore(disk.path(), log);
    test::expectSameEntries(reopened->entries(),
                            {{"car", big}, {"coins", 60}, {"kept", 1}, {"rival", big}});
}

// A store whose file can only be read says so once, as it opens, and to a listener that comes
// later; the writes that follow fail quietly into the same spell, and none reaches the disk
// until the file can be written again.
TEST(PrefsTrouble, AReadOnlyFileIsSaidOnceAtStart) {
    TempDir dir;
    QuietLog log;
    test::openStore(dir.path, log)->setInt("kept", 1);
    auto readOnly = std::make_unique<ReadOnlyFile>(dir.path + "/" + kPrefsFileName);
    if (!readOnly->made()) GTEST_SKIP() << readOnly->reason();

    auto prefs = test::openStore(dir.path, log);
    EXPECT_EQ(linesWith(log, "progress cannot be saved"), 1) << "said as the store opens";
    std::vector<std::string> told;
    prefs->setTroubleListener([&](const std::string& reason) { told.push_back(reason); });
    ASSERT_EQ(told.size(), 1u) << "a listener set after the start hears it too";
    EXPECT_NE(told[0].find("can only be read"), std::string::npos) << told[0];

    EXPECT_EQ(prefs->getInt("kept"), 1) << "what is stored still reads";
    prefs->retryUnsaved();  // the first scene load, with nothing pending yet
    EXPECT_EQ(linesWith(log, "saving works again"), 0) << "nothing was written to show it";
    prefs->setInt("coins", 60);
    prefs->setString("car", "red");
    prefs->retryUnsaved();
    EXPECT_EQ(prefs->getInt("coins"), 60);
    EXPECT_EQ(told.size(), 1u) << "still the same spell";
    EXPECT_EQ(linesWith(log, "progress cannot be saved"), 1);
    std::vector<std::string> unsaved = prefs->unsavedKeys();
    std::sort(unsaved.begin(), unsaved.end());
    EXPECT_EQ(unsaved, (std::vector<std::string>{"car", "coins"}));
    test::expectSameEntries(prefs->storedEntries(), {{"kept", 1}});
    EXPECT_EQ(linesWith(log, "saving works again"), 0);

    readOnly.reset();
    prefs->retryUnsaved();  // the next scene load
    EXPECT_TRUE(prefs->unsavedKeys().empty());
    EXPECT_EQ(linesWith(log, "saving works again"), 1);
    test::expectSameEntries(prefs->storedEntries(), {{"car", "red"}, {"coins", 60}, {"kept", 1}});
}

// A folder where SQLite keeps its shared-memory index leaves the file readable and every write
// failing, whoever runs the game (root too, where file permissions bind nobody). Once the
// folder is gone, the writes kept in memory reach the disk at the next retry.
TEST(PrefsTrouble, ASharedMemoryFileThatIsAFolderKeepsWritesPendingUntilItGoes) {
    TempDir dir;
    QuietLog log;
    test::openStore(dir.path, log)->setInt("kept", 1);
    const std::string shm = dir.path + "/" + kPrefsFileName + "-shm";
    ASSERT_TRUE(std::filesystem::create_directory(shm));

    auto prefs = test::openStore(dir.path, log);
    std::vector<std::string> told;
    prefs->setTroubleListener([&](const std::string& reason) { told.push_back(reason); });
    EXPECT_EQ(prefs->getInt("kept"), 1) << "what is stored still reads";
    prefs->setInt("coins", 60);
    prefs->setString("car", "red");
    prefs->retryUnsaved();
    EXPECT_EQ(prefs->getInt("coins"), 60) << "the game goes on with what it set";
    EXPECT_EQ(told.size(), 1u) << "one spell, told once";
    EXPECT_EQ(linesWith(log, "progress cannot be saved"), 1);
    std::vector<std::string> unsaved = prefs->unsavedKeys();
    std::sort(unsaved.begin(), unsaved.end());
    EXPECT_EQ(unsaved, (std::vector<std::string>{"car", "coins"}));
    test::expectSameEntries(prefs->storedEntries(), {{"kept", 1}});

    // A retry that cannot open the file at all (a folder has taken its place) leaves the store
    // without a connection; the writes still wait, and the next retry opens it again.
    const std::string file = dir.path + "/" + kPrefsFileName;
    std::filesystem::rename(file, file + ".away");
    std::filesystem::create_directory(file);
    prefs->retryUnsaved();
    prefs->setInt("coins", 61);
    EXPECT_EQ(prefs->unsavedKeys().size(), 2u);
    std::filesystem::remove(file);
    std::filesystem::rename(file + ".away", file);

    std::filesystem::remove(shm);
    prefs->retryUnsaved();  // what a scene load does
    EXPECT_TRUE(prefs->unsavedKeys().empty());
    EXPECT_EQ(linesWith(log, "saving works again"), 1);
    prefs.reset();
    auto reopened = test::openStore(dir.path, log);
    test::expectSameEntries(reopened->entries(), {{"car", "red"}, {"coins", 61}, {"kept", 1}});
}

// A file that is damaged while saving is in trouble is moved aside when the store opens it
// again; the fresh file that takes its place gets everything the game holds, not only what was
// pending.
TEST(PrefsTrouble, AFileDamagedDuringASpellIsReplacedByEverythingTheGameHolds) {
    TempDir dir;
    QuietLog log;
    test::openStore(dir.path, log)->setInt("kept", 1);
    const std::string file = dir.path + "/" + kPrefsFileName;
    const std::string shm = file + "-shm";
    ASSERT_TRUE(std::filesystem::create_directory(shm));
    auto prefs = test::openStore(dir.path, log);
    prefs->setInt("coins", 60);
    ASSERT_EQ(prefs->unsavedKeys(), (std::vector<std::string>{"coins"}));

    std::filesystem::remove(shm);
    std::filesystem::remove(file + "-wal");
    test::writeFile(file, std::string(8192, 'x'));
    prefs->retryUnsaved();
    EXPECT_EQ(linesWith(log, "was damaged"), 1) << "moved aside and said";
    EXPECT_TRUE(prefs->unsavedKeys().empty());
    prefs.reset();
    test::expectSameEntries(test::openStore(dir.path, log)->entries(),
                            {{"coins", 60}, {"kept", 1}});
}

}  // namespace
}  // namespace engine
