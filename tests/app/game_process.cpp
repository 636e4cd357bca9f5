/*
 * Runs the game as a child with its stdout and stderr on pipes and collects what it prints. The
 * constructor forks, `waitForErrLine` reads stderr up to a wanted line, and `finish` drains both
 * pipes and reaps the child. Both readers append to the same `m_errText`, so `finish` also returns
 * the lines already waited for.
 */
#include "game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace game::test {

namespace {

std::vector<std::string> childEnvironment(const EnvChanges& changes) {
    // Keyed by name, so a change replaces the inherited entry instead of adding a second one.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::size_t eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            vars[name] = *value;
        } else {
            vars.erase(name);
        }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
}

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& args, const EnvChanges& env) {
    int out[2], err[2];
    // Close-on-exec, so that a game started later does not hold this one's pipes open.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) std::abort();
    std::vector<std::string> envText = childEnvironment(env);
    std::vector<std::string> argText = {GAME_BINARY};
    argText.insert(argText.end(), args.begin(), args.end());
    // These pointers lead into argText and envText, which must stay unchanged until execve. Both
    // lists end in null, as execve requires.
    std::vector<char*> argv, envp;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        execve(GAME_BINARY, argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held a write end, its own reads would never see end of file.
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
}

GameProcess::~GameProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        finish();
    }
}

bool GameProcess::readSome(int fd, std::string& into) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> GameProcess::waitForErrLine(
    const std::function<bool(const std::string&)>& want) {
    while (true) {
        std::size_t nl;
        // With "ab\ncd" buffered, "ab" is offered, the start moves to 3 and "cd" waits for its
        // newline.
        while ((nl = m_errText.find('\n', m_errLineStart)) != std::string::npos) {
            std::string line = m_errText.substr(m_errLineStart, nl - m_errLineStart);
            m_errLineStart = nl + 1;
            if (want(line)) return line;
        }
        if (m_err < 0 || !readSome(m_err, m_errText)) return std::nullopt;
    }
}

void GameProcess::kill(int signal) { ::kill(m_pid, signal); }

Finished GameProcess::finish() {
    Finished f;
    // Both pipes at once: a child that fills one while we wait on the other would stall.
    while (m_out >= 0 || m_err >= 0) {
        pollfd fds[2];
        int n = 0;
        if (m_out >= 0) fds[n++] = {m_out, POLLIN, 0};
        if (m_err >= 0) fds[n++] = {m_err, POLLIN, 0};
        if (poll(fds, static_cast<nfds_t>(n), -1) < 0) break;
        for (int i = 0; i < n; ++i) {
            // A hang-up counts as readable: the read then returns 0, and the descriptor is closed
            // and set to -1, which lets the outer loop end.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            bool isOut = fds[i].fd == m_out;
            if (!readSome(fds[i].fd, isOut ? m_outText : m_errText)) {
                close(fds[i].fd);
                (isOut ? m_out : m_err) = -1;
            }
        }
    }
    int status = 0;
    waitpid(m_pid, &status, 0);
    // Tells the destructor that the child is already reaped, so it sends no signal to a stale
    // process id.
    m_pid = -1;
    f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    f.out = m_outText;
    f.err = m_errText;
    return f;
}

Finished runGame(const std::vector<std::string>& args, const EnvChanges& env) {
    GameProcess p(args, env);
    return p.finish();
}

}  // namespace game::test
