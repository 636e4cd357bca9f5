#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game::test {

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct Finished {
    int exitCode = -1;  // -1 when the process ended on a signal
    std::string out;
    std::string err;
};

// The built game binary, run as a child process with its stdout and stderr read through pipes.
class GameProcess {
  public:
    GameProcess(const std::vector<std::string>& args, const EnvChanges& env);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Reads stderr line by line until `want` accepts one, which is returned; nullopt when the
    // process closes stderr first.
    std::optional<std::string> waitForErrLine(const std::function<bool(const std::string&)>& want);
    void kill(int signal);
    // Reads both pipes to their end and waits for the process.
    Finished finish();

  private:
    bool readSome(int fd, std::string& into);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_outText;
    std::string m_errText;
    std::size_t m_errLineStart = 0;
};

// Runs the game to its end.
Finished runGame(const std::vector<std::string>& args, const EnvChanges& env);

}  // namespace game::test
