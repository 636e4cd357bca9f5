// One game process owns a data directory; everyone else gets a clear message instead of a
// store that silently overwrites the owner's progress.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/store/store_test_support.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using test::QuietLog;
using test::TempDir;

TEST(PrefsLockTest, SecondOpenIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    QuietLog log;
    auto first = test::openStore(dir.path, log);
    first->setInt("coins", 10);

    // flock conflicts between separate opens of the file even inside one process, so this
    // stands in for a second game; the cross-process case is in the durability test.
    auto second = Prefs::open(dir.path, log);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(),
              "saved progress in " + dir.path + " is in use by another game process");

    // The refused open left the owner's file and connection alone.
    first->setInt("coins", 11);
    EXPECT_EQ(first->getInt("coins"), 11);
    first.reset();

    auto third = Prefs::open(dir.path, log);
    ASSERT_TRUE(third.ok()) << third.error();
    EXPECT_EQ((*third)->getInt("coins"), 11);
    EXPECT_TRUE(log.captured().empty());
}

TEST(PrefsLockTest, UnusableDirectoryIsAClearError) {
    TempDir dir;
    const std::string file = dir.file("not-a-dir");
    std::ofstream(file) << "x";
    struct Case {
        const char* name;
        std::string dataDir;
        std::string mentions;  // the error must name this so the player can find it
    };
    const Case cases[] = {
        {"empty path", "", "data directory"},
        // create_directories cannot go through a regular file.
        {"parent is a file", file + "/progress", file + "/progress"},
        {"path is a file", file, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog log;
        auto opened = Prefs::open(c.dataDir, log);
        ASSERT_FALSE(opened.ok());
        EXPECT_NE(opened.error().find(c.mentions), std::string::npos) << opened.error();
        EXPECT_EQ(opened.error().find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
}  // namespace engine
