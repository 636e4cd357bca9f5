#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace engine::test {

// A writer process standing in for a game that gets killed while saving, with its stdout on a
// pipe that this side reads line by line: it prints a number for each write once the write
// has returned.
class WriterProcess {
  public:
    WriterProcess(const char* program, const std::vector<std::string>& args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program, &actions, nullptr, argv.data(), environ) != 0) {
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

    // The next reported number, or -1 once the process has ended.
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

}  // namespace engine::test
