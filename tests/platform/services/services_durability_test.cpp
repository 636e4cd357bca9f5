// The facility's records are kept like saved progress: a report that returned survives the
// process being killed on the spot, and a file that cannot be trusted is moved aside, reported
// once, and replaced by empty records.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/services/services_records.h"
#include "tests/platform/store/writer_process.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriterProcess;

struct QuietLog : Log {
    QuietLog() { setEchoToStderr(false); }
};

ServicesRecords openRecords(const std::string& path, Log& log) {
    auto records = ServicesRecords::open(path, log);
    if (!records) throw std::runtime_error(records.error());
    return std::move(*records);
}

TEST(ServicesDurability, EveryReturnedReportSurvivesSigkill) {
    TempDir dir;
    const std::string db = dir.file(kGameServicesFileName);
    // Each round goes on from the last one's reports, on the file it left behind.
    const int rounds[] = {1, 50, 600};
    int next = 0;
    std::int64_t printed = 0;  // reports that returned, over all rounds
    for (int reportsBeforeKill : rounds) {
        SCOPED_TRACE(reportsBeforeKill);
        WriterProcess writer(SERVICES_WRITER_PATH, {db, std::to_string(next)});
        ASSERT_TRUE(writer.started());
        int last = next - 1;
        for (int n = 0; n < reportsBeforeKill; ++n) {
            const int score = writer.nextReport();
            ASSERT_EQ(score, last + 1) << "the writer stopped or skipped a report";
            last = score;
        }
        EXPECT_EQ(writer.kill(), SIGKILL);
        for (int score = writer.nextReport(); score >= 0; score = writer.nextReport()) last = score;
        printed += last - next + 1;

        QuietLog log;
        ServicesRecords records = openRecords(db, log);
        EXPECT_TRUE(log.captured().empty()) << "the file was reported: " << log.captured()[0];
        auto count = records.scoreCount("board");
        ASSERT_TRUE(count.ok());
        // Beyond those, at most the report in flight at each kill may have landed.
        EXPECT_GE(*count, printed);
        EXPECT_LE(*count, printed + 3);
        auto best = records.best("board", 1);
        ASSERT_TRUE(best.ok());
        ASSERT_FALSE(best->empty());
        EXPECT_GE(best->front().score, last);
        for (int i : {0, last / 2, last}) {
            auto a = records.achievement("ach" + std::to_string(i));
            ASSERT_TRUE(a.ok());
            EXPECT_EQ(a->unlockedAt, 1000 + i) << "the unlock reported for score " << i;
        }
        next = last + 2;  // past a report that may have landed unprinted
    }
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(ServicesDurability, DamagedFileIsMovedAsideAndTheRecordsStartEmpty) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        const char* reason;  // part of the log line
    };
    const Case cases[] = {
        {"not a database", [](const std::string& p) { writeFile(p, std::string(4096, 'X')); },
         "file is not a database"},
        // another program's tables in our file name: not ours to read or change
        {"foreign tables",
         [](const std::string& p) { runSql(p, "CREATE TABLE other(x); PRAGMA user_version=1;"); },
         "unknown table layout"},
        {"a later layout version",
         [](const std::string& p) {
             QuietLog log;
             (void)openRecords(p, log);
             runSql(p, "PRAGMA user_version=7;");
         },
         "schema version 7, expected 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string db = dir.file(kGameServicesFileName);
        c.damage(db);
        QuietLog log;
        ServicesRecords records = openRecords(db, log);
        ASSERT_EQ(log.captured().size(), 1u);
        const std::string line = log.captured()[0];
        EXPECT_EQ(line.rfind("game services: " + db + " was damaged (", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("and started fresh"), std::string::npos) << line;
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir.path))
            aside += e.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_GE(aside, 1) << "the damaged file is kept beside the new one";

        EXPECT_EQ(*records.scoreCount("board"), 0);
        ASSERT_TRUE(records.raiseProgress("a", 100, 5).ok());
        ASSERT_TRUE(records.addScore("board", 9, 5).ok());
        QuietLog again;
        ServicesRecords reopened = openRecords(db, again);
        EXPECT_TRUE(again.captured().empty()) << "the fresh file is sound";
        EXPECT_EQ(reopened.achievement("a")->unlockedAt, 5);
        EXPECT_EQ(*reopened.scoreCount("board"), 1);
    }
}

}  // namespace
}  // namespace engine
