// A write that returned must survive the process being killed on the spot, and the file the
// killed process leaves behind must open cleanly.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/platform/store/progress_pattern.h"
#include "tests/platform/store/store_test_support.h"
#include "tests/platform/store/writer_process.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using test::QuietLog;
using test::TempDir;
using test::WriterProcess;

TEST(PrefsDurabilityTest, EveryReportedWriteSurvivesSigkill) {
    TempDir dir;
    struct Case {
        const char* name;
        int writesBeforeKill;
    };
    // Each round continues where the last one's reports stopped, on the file it left behind.
    const Case cases[] = {
        {"right after the first write", 1},
        {"a few dozen writes in", 40},
        // Past the checkpoint threshold: a background checkpoint may be copying pages when
        // the process dies.
        {"past the first checkpoint", 400},
    };
    int next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriterProcess writer(PREFS_WRITER_PATH, {dir.path, std::to_string(next)});
        ASSERT_TRUE(writer.started());
        int lastReported = next - 1;
        for (int n = 0; n < c.writesBeforeKill; ++n) {
            const int step = writer.nextReport();
            ASSERT_EQ(step, lastReported + 1) << "writer stopped or skipped a step";
            lastReported = step;
        }

        // While the writer holds the directory, another process is turned away.
        QuietLog refusedLog;
        auto refused = Prefs::open(dir.path, refusedLog);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(),
                  "saved progress in " + dir.path + " is in use by another game process");

        EXPECT_EQ(writer.kill(), SIGKILL);
        // Reports already in the pipe were made before the kill, so they count as well.
        for (int step = writer.nextReport(); step >= 0; step = writer.nextReport()) {
            ASSERT_EQ(step, lastReported + 1);
            lastReported = step;
        }

        QuietLog log;
        auto prefs = test::openStore(dir.path, log);
        EXPECT_TRUE(log.captured().empty()) << "the file was reported: " << log.captured()[0];
        const auto entries = prefs->entries();
        for (int i = 0; i <= lastReported; ++i) {
            const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
                return e.key == test::progressKey(i);
            });
            ASSERT_NE(found, entries.end()) << "reported step " << i << " is missing";
            EXPECT_TRUE(test::sameValue(found->value, test::progressValue(i))) << "step " << i;
        }
        // At most the write in flight at the kill may have landed beyond the last report.
        EXPECT_LE(entries.size(), static_cast<std::size_t>(lastReported) + 2);
        next = lastReported + 1;
    }
}

}  // namespace
}  // namespace engine
