/*
 * Restarts the running program as a child limited to two cores and waits for it, so the caller
 * gets the child's exit code as its own result. The flag in the first argument tells the child
 * what it is.
 */
#include "bench/common/two_cores.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

bool isTwoCoresChild(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], kTwoCoresFlag) == 0;
}

int runOnTwoCores(int argc, char** argv) {
    // Puts the parent's buffered text out ahead of the child's.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(0, &set);
        CPU_SET(1, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("sched_setaffinity");
        setenv("LP_NUM_THREADS", "2", 1);
        // "bench a b" becomes "bench --two-cores-child a b".
        std::vector<char*> args{argv[0], const_cast<char*>(kTwoCoresFlag)};
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execv("/proc/self/exe", args.data());
        // Reached only when execv fails.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and counts as 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::string coresDescription() {
    cpu_set_t usable;
    sched_getaffinity(0, sizeof usable, &usable);
    const char* threads = std::getenv("LP_NUM_THREADS");
    return std::to_string(CPU_COUNT(&usable)) +
           " usable, LP_NUM_THREADS=" + (threads ? threads : "(all)");
}

}  // namespace bench
