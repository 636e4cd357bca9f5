// A saved-progress file that cannot be trusted must not stop the game, and must not be lost:
// it is moved aside, reported once, and the store starts empty.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/platform/store/store_test_support.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::QuietLog;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Deterministic noise that never starts with the SQLite magic string.
std::string garbage(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    if (!bytes.empty()) bytes[0] = 'X';
    return bytes;
}

void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Public: the damage table's rows work on it from outside.
class PrefsDamageTest : public ::testing::Test {
  public:
    std::string dbPath() const { return m_dir.file("prefs.sqlite3"); }

    // A healthy store spanning a dozen pages, so that damage can hit pages past the first.
    void writeHealthyStore() {
        QuietLog log;
        auto prefs = test::openStore(m_dir.path, log);
        for (int i = 0; i < 300; ++i) {
            prefs->setString("track" + std::to_string(i),
                             std::string(100, static_cast<char>('a' + i % 26)));
        }
    }

    // Main files moved aside so far (their companions are not listed).
    std::vector<std::string> keptCopies() const {
        std::vector<std::string> copies;
        for (const auto& file : fs::directory_iterator(m_dir.path)) {
            const std::string name = file.path().filename().string();
            if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == name.npos &&
                name.find("-shm") == name.npos) {
                copies.push_back(file.path().string());
            }
        }
        return copies;
    }

    TempDir m_dir;
};

TEST_F(PrefsDamageTest, DamagedFileIsMovedAsideReportedOnceAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(PrefsDamageTest&)> damage;
        bool withCompanions;  // a -wal and -shm lie next to it and must move along
    };
    const Case cases[] = {
        {"garbage bytes", [](PrefsDamageTest& t) { writeFile(t.dbPath(), garbage(8192, 1)); },
         false},
        // Same, with the sidecar files an interrupted session leaves behind.
        {"garbage with companions",
         [](PrefsDamageTest& t) { writeFile(t.dbPath(), garbage(8192, 2)); }, true},
        {"truncated to half",
         [](PrefsDamageTest& t) {
             t.writeHealthyStore();
             fs::resize_file(t.dbPath(), fs::file_size(t.dbPath()) / 2);
         },
         false},
        // The 100-byte header still says "SQLite", every page after it is noise.
        {"header kept, pages garbage",
         [](PrefsDamageTest& t) {
             t.writeHealthyStore();
             const std::string good = readFile(t.dbPath());
             writeFile(t.dbPath(), good.substr(0, 100) + garbage(good.size() - 100, 3));
         },
         false},
        // Bit rot in one page in the middle of the table.
        {"one page garbage",
         [](PrefsDamageTest& t) {
             t.writeHealthyStore();
             std::string bytes = readFile(t.dbPath());
             ASSERT_GT(bytes.size(), 4u * 4096u);
             bytes.replace(std::size_t{2} * 4096, 4096, garbage(4096, 4));
             writeFile(t.dbPath(), bytes);
         },
         false},
        // A sound SQLite file, but not ours.
        {"another program's database",
         [](PrefsDamageTest& t) {
             runSql(t.dbPath(),
                    "CREATE TABLE scores(name TEXT, points INTEGER);"
                    "INSERT INTO scores VALUES('x', 1);");
         },
         false},
        // Our table name and version, other columns.
        {"unknown layout",
         [](PrefsDamageTest& t) {
             runSql(t.dbPath(),
                    "CREATE TABLE prefs(key TEXT, type INTEGER, value BLOB);"
                    "PRAGMA user_version=1;");
         },
         false},
        // Our layout, written by a newer game.
        {"newer schema version",
         [](PrefsDamageTest& t) {
             t.writeHealthyStore();
             runSql(t.dbPath(), "PRAGMA user_version=2;");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir.path);
        fs::create_directories(m_dir.path);
        c.damage(*this);
        if (c.withCompanions) {
            writeFile(dbPath() + "-wal", garbage(5000, 5));
            writeFile(dbPath() + "-shm", garbage(32768, 6));
        }
        const std::string damagedBytes = readFile(dbPath());
        const std::string walBytes = c.withCompanions ? readFile(dbPath() + "-wal") : "";

        QuietLog log;
        {
            auto prefs = test::openStore(m_dir.path, log);
            EXPECT_TRUE(prefs->entries().empty());
            prefs->setInt("restarted", 1);
        }

        const auto copies = keptCopies();
        ASSERT_EQ(copies.size(), 1u);
        const std::string& moved = copies[0];
        // Compared as a whole: a byte dump of a damaged file helps nobody.
        EXPECT_TRUE(readFile(moved) == damagedBytes) << "the kept copy is not the damaged file";
        if (c.withCompanions) {
            EXPECT_TRUE(readFile(moved + "-wal") == walBytes) << "the kept -wal was changed";
            EXPECT_TRUE(fs::exists(moved + "-shm"));
        }
        const auto lines = log.captured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(dbPath()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(moved), std::string::npos) << lines[0];

        // The fresh file is sound: it keeps what is written and is not reported again.
        QuietLog again;
        auto reopened = test::openStore(m_dir.path, again);
        EXPECT_EQ(reopened->getInt("restarted"), 1);
        EXPECT_TRUE(again.captured().empty());
        EXPECT_EQ(keptCopies(), copies);
    }
}

TEST_F(PrefsDamageTest, SecondDamageKeepsTheFirstCopy) {
    // Two damaged files within the same second must not overwrite each other's copy.
    for (std::uint32_t round = 0; round < 2; ++round) {
        writeFile(dbPath(), garbage(4096, 10 + round));
        QuietLog log;
        (void)test::openStore(m_dir.path, log);
    }
    const auto copies = keptCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FALSE(readFile(copies[0]) == readFile(copies[1])) << "one copy replaced the other";
}

}  // namespace
}  // namespace engine
