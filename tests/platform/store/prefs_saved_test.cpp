// What the saved store adds to the shared rules: values outlive the process, and writes that
// change nothing leave the file alone.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "tests/platform/store/store_test_support.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using test::QuietLog;
using test::TempDir;

// A second, independent connection on the store's file, as another program would see it.
class FileWatcher {
  public:
    explicit FileWatcher(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path;
        }
    }
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;
    ~FileWatcher() { sqlite3_close(m_db); }

    // Changes whenever another connection has committed to the file.
    std::int64_t dataVersion() { return queryInt("PRAGMA data_version"); }

    std::int64_t queryInt(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::int64_t value = -1;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
        } else {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
        }
        sqlite3_finalize(stmt);
        return value;
    }

    void exec(const char* sql) {
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(m_db);
    }

  private:
    sqlite3* m_db = nullptr;
};

class SavedPrefsTest : public ::testing::Test {
  protected:
    std::string dbPath() const { return m_dir.file("prefs.sqlite3"); }

    TempDir m_dir;
    QuietLog m_log;
};

TEST_F(SavedPrefsTest, EverythingWrittenIsThereAfterReopen) {
    std::vector<Prefs::Entry> expected;
    {
        auto prefs = test::openStore(m_dir.path, m_log);
        for (const auto& key : test::oddKeys()) prefs->setString(key, "s:" + key);
        const auto floats = test::trickyFloats();
        for (std::size_t i = 0; i < floats.size(); ++i) {
            prefs->setFloat("float/" + std::to_string(i), floats[i]);
        }
        prefs->setInt("int/min", std::numeric_limits<std::int32_t>::min());
        prefs->setInt("int/max", std::numeric_limits<std::int32_t>::max());
        // Type changes must reach the file too, not only memory.
        prefs->setString("changed", "was a string");
        prefs->setInt("changed", 9);
        expected = prefs->entries();
    }
    auto reopened = test::openStore(m_dir.path, m_log);
    test::expectSameEntries(reopened->entries(), expected);
    EXPECT_EQ(reopened->getInt("changed"), 9);
    EXPECT_TRUE(m_log.captured().empty());
}

TEST_F(SavedPrefsTest, LatestValuesSurviveManyCheckpoints) {
    // Enough commits to pass the checkpoint threshold many times, so the log is folded and
    // restarted while writes keep coming.
    constexpr int kWrites = 3000;
    {
        auto prefs = test::openStore(m_dir.path, m_log);
        for (int i = 0; i < kWrites; ++i) prefs->setInt("slot" + std::to_string(i % 40), i);
    }
    auto reopened = test::openStore(m_dir.path, m_log);
    ASSERT_EQ(reopened->entries().size(), 40u);
    for (int slot = 0; slot < 40; ++slot) {
        const int last = kWrites - 40 + slot;
        EXPECT_EQ(reopened->getInt("slot" + std::to_string(slot)), last) << "slot " << slot;
    }
}

// A burst of writes outruns the background checkpoints; the log is still cut back once it
// passes its cap instead of growing for as long as the burst lasts (8,000 writes of 1.5 KB
// used to leave a 34 MB log over a database of about 100 KB).
TEST_F(SavedPrefsTest, ABurstOfWritesKeepsTheLogBounded) {
    auto prefs = test::openStore(m_dir.path, m_log);
    const std::string wal = dbPath() + "-wal";
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        prefs->setString("slot" + std::to_string(i % 64), std::string(1500, 'a' + i % 26));
        std::error_code ec;
        largest = std::max(largest, std::filesystem::file_size(wal, ec));
    }
    // The cap is 4 MiB of log; the margin covers the commits of one pass.
    EXPECT_LT(largest, 8u << 20) << "largest log: " << largest << " bytes";
}

TEST_F(SavedPrefsTest, OnlyWritesThatChangeSomethingReachTheFile) {
    auto prefs = test::openStore(m_dir.path, m_log);
    prefs->setInt("laps", 3);
    prefs->setFloat("best", 61.25f);
    prefs->setString("car", "red");
    prefs->setInt("gear", 2);
    prefs->setFloat("zero", 0.0f);
    FileWatcher watcher(dbPath());

    struct Case {
        const char* name;
        std::function<void(Prefs&)> write;
        bool reachesFile;
    };
    const Case cases[] = {
        {"same int", [](Prefs& p) { p.setInt("laps", 3); }, false},
        {"same float", [](Prefs& p) { p.setFloat("best", 61.25f); }, false},
        {"same string", [](Prefs& p) { p.setString("car", "red"); }, false},
        {"int changed", [](Prefs& p) { p.setInt("laps", 4); }, true},
        {"string differs in case only", [](Prefs& p) { p.setString("car", "Red"); }, true},
        // Equal as numbers, but the key changes type.
        {"int 2 rewritten as float 2", [](Prefs& p) { p.setFloat("gear", 2.0f); }, true},
        // Equal under ==, different bits: the file must keep the sign.
        {"+0 rewritten as -0", [](Prefs& p) { p.setFloat("zero", -0.0f); }, true},
        // Reads as zero already, but only a stored key is listed and kept.
        {"absent key set to zero", [](Prefs& p) { p.setInt("fresh", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t before = watcher.dataVersion();
        c.write(*prefs);
        EXPECT_EQ(watcher.dataVersion() != before, c.reachesFile);
    }
}

TEST_F(SavedPrefsTest, UnchangedWriteDoesNotTouchTheFileAtAll) {
    auto prefs = test::openStore(m_dir.path, m_log);
    prefs->setInt("laps", 3);
    prefs->setFloat("best", 61.25f);
    prefs->setString("car", "red");
    // With another connection holding the write lock, any write that reached SQLite would
    // wait for it and then fail, which the store reports on the log.
    FileWatcher holder(dbPath());
    holder.exec("BEGIN IMMEDIATE");
    prefs->setInt("laps", 3);
    prefs->setFloat("best", 61.25f);
    prefs->setString("car", "red");
    holder.exec("ROLLBACK");
    EXPECT_TRUE(m_log.captured().empty());
}

TEST_F(SavedPrefsTest, FailedWriteIsRetriedWhenTheSameValueComesAgain) {
    auto prefs = test::openStore(m_dir.path, m_log);
    prefs->setInt("coins", 1);
    {
        FileWatcher holder(dbPath());
        holder.exec("BEGIN IMMEDIATE");
        prefs->setInt("coins", 2);  // cannot commit: reported, kept in memory
        holder.exec("ROLLBACK");
    }
    ASSERT_EQ(m_log.captured().size(), 1u);
    EXPECT_NE(m_log.captured()[0].find("could not save \"coins\""), std::string::npos);
    EXPECT_EQ(prefs->getInt("coins"), 2);

    // Memory already says 2, but the file does not: this write must not be skipped.
    prefs->setInt("coins", 2);
    prefs.reset();
    EXPECT_EQ(test::openStore(m_dir.path, m_log)->getInt("coins"), 2);
}

TEST_F(SavedPrefsTest, RowThatDoesNotFitIsSkippedAndTheRestLoads) {
    { test::openStore(m_dir.path, m_log)->setInt("coins", 5); }
    {
        FileWatcher editor(dbPath());
        editor.exec("INSERT INTO prefs(key, value) VALUES('huge', 1099511627776)");
    }
    auto prefs = test::openStore(m_dir.path, m_log);
    EXPECT_EQ(prefs->getInt("coins"), 5);
    EXPECT_EQ(prefs->getInt("huge", 7), 7);
    const auto lines = m_log.captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"huge\""), std::string::npos) << lines[0];
    // The file itself was not thrown away over one row.
    for (const auto& file : std::filesystem::directory_iterator(m_dir.path)) {
        EXPECT_EQ(file.path().filename().string().find(".damaged-"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
