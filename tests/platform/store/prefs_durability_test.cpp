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
#include "tests/support/temp_dir.h"

extern char** environ;

namespace engine {
namespace {

using test::QuietLog;
using test::TempDir;

// The writer process, with its stdout on a pipe that this side reads line by line.
class WriterProcess {
  public:
    WriterProcess(const std::string& dataDir, int firstStep) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const std::string first = std::to_string(firstStep);
        char* argv[] = {const_cast<char*>(PREFS_WRITER_PATH), const_cast<char*>(dataDir.c_str()),
                        const_cast<char*>(first.c_str()), nullptr};
        if (posix_spawn(&m_pid, PREFS_WRITER_PATH, &actions, nullptr, argv, environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fdopen(fds[0], "r");
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;
    ~WriterProcess() {
        if (m_pid > 0) kill();
        if (m_out) std::fclose(m_out);
    }

    bool started() const { return m_pid > 0 && m_out; }

    // The next reported step, or -1 once the process has ended.
    int nextReport() {
        char line[32];
        if (!std::fgets(line, sizeof line, m_out)) return -1;
        return std::atoi(line);
    }

    // SIGKILL and reap; returns the signal that ended it (0 if it exited by itself).
    int kill() {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

  private:
    pid_t m_pid = -1;
    std::FILE* m_out = nullptr;
};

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
        WriterProcess writer(dir.path, next);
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
