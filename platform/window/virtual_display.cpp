/*
 * Starts Xvfb as a child process, learns its display number through a pipe and points DISPLAY at
 * it; the destructor stops the server and restores the variable. The environment belongs to the
 * whole process, so start must come before anything that connects to the display.
 */
#include "platform/window/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {
// Limits the wait for each byte, not for the whole start.
constexpr int kStartTimeoutMs = 15000;
}

VirtualDisplay::VirtualDisplay(int pid, std::string display, std::string previous, bool hadPrevious)
    : m_pid(pid),
      m_display(std::move(display)),
      m_previous(std::move(previous)),
      m_hadPrevious(hadPrevious) {}

VirtualDisplay::~VirtualDisplay() {
    kill(m_pid, SIGTERM);
    int status = 0;
    // Collects the ended child, which would otherwise stay behind as a zombie.
    waitpid(m_pid, &status, 0);
    // An unset DISPLAY is kept apart from an empty one, so each comes back as it was.
    if (m_hadPrevious) {
        setenv("DISPLAY", m_previous.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(int width, int height, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<VirtualDisplay> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    int fds[2];
    if (pipe(fds) != 0) return fail("pipe failed");
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(fds[1]);
    pid_t pid = fork();
    if (pid < 0) return fail("fork failed");
    if (pid == 0) {
        close(fds[0]);
        // The server goes when its parent does, however the parent ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Xvfb picks a free display number itself and writes it to the pipe.
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "+extension", "GLX", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    // With this copy open, a child that died would never show as end of file on the pipe.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The bytes "99\n" end the loop with "99", which becomes display ":99".
    while (poll(&p, 1, kStartTimeoutMs) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1) break;
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return fail("Xvfb did not start (is the xvfb package installed?)");
    }
    const char* previous = std::getenv("DISPLAY");
    std::string display = ":" + number;
    // Copies the old value before setenv, which may invalidate the pointer from getenv.
    auto out = std::unique_ptr<VirtualDisplay>(
        new VirtualDisplay(pid, display, previous ? previous : "", previous != nullptr));
    setenv("DISPLAY", display.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return out;
}

}  // namespace engine
