// Stands in for the game in the facility's durability test: reports score after score to the
// records in DB_FILE, and prints each score on stdout only once its report has returned,
// until it is killed. Each score also unlocks an achievement of its own, "ach<score>".
//
//   services_writer DB_FILE FIRST_SCORE

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/services/services_records.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: services_writer DB_FILE FIRST_SCORE\n");
        return 2;
    }
    engine::Log log;
    auto records = engine::ServicesRecords::open(argv[1], log);
    if (!records) {
        std::fprintf(stderr, "services_writer: %s\n", records.error().c_str());
        return 1;
    }
    // Bounded so that a parent that never kills it cannot fill the disk.
    const int first = std::atoi(argv[2]);
    for (int i = first; i < first + 100000; ++i) {
        if (!records->addScore("board", i, 1000 + i)) return 1;
        if (!records->raiseProgress("ach" + std::to_string(i), 100, 1000 + i)) return 1;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
