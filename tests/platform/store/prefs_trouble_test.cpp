// When saving fails: the player is told once per spell, the writes wait in memory, and they
// reach the disk as soon as it takes them again.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/store/store_test_support.h"
#include "tests/support/small_disk.h"

namespace engine {
namespace {

using test::QuietLog;
using test::SmallDisk;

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

}  // namespace
}  // namespace engine
