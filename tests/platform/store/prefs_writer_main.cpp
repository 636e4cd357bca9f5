// Stands in for the game in the durability test: writes progress step after step and reports
// each step on stdout only once its write has returned, until it is killed.
//
//   prefs_writer DATA_DIR FIRST_STEP

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "tests/platform/store/progress_pattern.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prefs_writer DATA_DIR FIRST_STEP\n");
        return 2;
    }
    engine::Log log;
    auto prefs = engine::Prefs::open(argv[1], log);
    if (!prefs) {
        std::fprintf(stderr, "prefs_writer: %s\n", prefs.error().c_str());
        return 1;
    }
    // Bounded so that a parent that never kills it cannot fill the disk; a parent that dies
    // closes the pipe and SIGPIPE ends this process at the next report.
    const int first = std::atoi(argv[2]);
    for (int i = first; i < first + 100000; ++i) {
        engine::test::writeProgress(**prefs, i);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
