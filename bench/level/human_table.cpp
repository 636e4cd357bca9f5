// The human-like driver on every level with every vehicle: how many of ten seeded runs (seeds
// 1 to 10) finish, and how each of the others ended, with where and how it went wrong.
//   bench_human_drive                    levels 1 to 10, vehicles 1 to 6
//   bench_human_drive --levels 1 3       levels 1 to 3 only (and --vehicles A B likewise)
//   bench_human_drive --runs N           N seeds instead of ten
//   bench_human_drive --no-dents         the same with the cars' crash dents switched off
//   bench_human_drive --drive L V SEED [EVERY]  one drive, traced every EVERY s (0.25)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/driving/human_drive.h"

namespace {

using game::test::describe;
using game::test::DriveEnd;
using game::test::driveLikeAPerson;
using game::test::HumanDriveResult;

// The game's content folder, or the one $STUNT_DRIVE_CONTENT_DIR names (a level being tuned).
std::string contentDir() {
    const char* chosen = std::getenv("STUNT_DRIVE_CONTENT_DIR");
    return chosen && *chosen ? chosen : GAME_CONTENT_DIR;
}

void printRun(int level, int vehicle, int seed, const HumanDriveResult& r) {
    std::printf("  level %2d vehicle %d seed %2d: %s", level, vehicle, seed, describe(r.end));
    if (r.end == DriveEnd::NoStart) {
        std::printf(" (%s)\n", r.error.c_str());
        return;
    }
    if (r.end != DriveEnd::Finished)
        std::printf(" at %s, %.0f m of %.0f along, (%.1f, %.1f, %.1f), %.1f m/s, %.0f deg",
                    r.piece.c_str(), r.distance, r.trackLength, r.position.x, r.position.y,
                    r.position.z, r.speed, r.angle);
    std::printf("; %.1f s, %d lifts, %d rail touches\n", r.gameSeconds, r.lifts, r.railHits);
}

bool range(int argc, char** argv, int& i, const char* name, int& lo, int& hi) {
    if (std::strcmp(argv[i], name) != 0 || i + 2 >= argc) return false;
    lo = std::atoi(argv[i + 1]);
    hi = std::atoi(argv[i + 2]);
    i += 2;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int firstLevel = 1, lastLevel = 10, firstVehicle = 1, lastVehicle = 6, runs = 10;
    bool dents = true;
    for (int i = 1; i < argc; ++i) {
        if (range(argc, argv, i, "--levels", firstLevel, lastLevel) ||
            range(argc, argv, i, "--vehicles", firstVehicle, lastVehicle))
            continue;
        if (std::strcmp(argv[i], "--no-dents") == 0) {
            dents = false;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--drive") == 0 && i + 3 < argc) {
            int level = std::atoi(argv[i + 1]), vehicle = std::atoi(argv[i + 2]);
            int seed = std::atoi(argv[i + 3]);
            double every = i + 4 < argc ? std::atof(argv[i + 4]) : 0.25;
            printRun(level, vehicle, seed,
                     driveLikeAPerson(contentDir(),
                                      {level, vehicle, std::uint64_t(seed), every, dents}));
            return 0;
        } else {
            std::fprintf(stderr,
                         "usage: bench_human_drive [--no-dents] [--levels A B] [--vehicles A B] "
                         "[--runs N] | [--no-dents] --drive LEVEL VEHICLE SEED [EVERY]\n");
            return 2;
        }
    }
    struct Failure {
        int level, vehicle, seed;
        HumanDriveResult result;
    };
    auto start = std::chrono::steady_clock::now();
    std::vector<Failure> failures;
    std::printf("Finished runs of %d (seeds 1..%d), frames of 8-50 ms%s\n", runs, runs,
                dents ? "" : ", no dents");
    std::printf("level");
    for (int v = firstVehicle; v <= lastVehicle; ++v) std::printf("  veh %d", v);
    std::printf("   level's finish rate\n");
    for (int level = firstLevel; level <= lastLevel; ++level) {
        std::printf("%5d", level);
        int levelFinished = 0, levelRuns = 0;
        for (int v = firstVehicle; v <= lastVehicle; ++v) {
            int finished = 0;
            for (int seed = 1; seed <= runs; ++seed) {
                HumanDriveResult r =
                    driveLikeAPerson(contentDir(), {level, v, std::uint64_t(seed), 0, dents});
                if (r.end == DriveEnd::Finished)
                    ++finished;
                else
                    failures.push_back({level, v, seed, std::move(r)});
            }
            std::printf("  %2d/%-2d", finished, runs);
            std::fflush(stdout);
            levelFinished += finished;
            levelRuns += runs;
        }
        std::printf("   %3.0f%%\n", levelRuns ? 100.0 * levelFinished / levelRuns : 0.0);
    }
    std::printf("\nRuns that did not finish:\n");
    for (const Failure& f : failures) printRun(f.level, f.vehicle, f.seed, f.result);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu runs did not finish; %.0f s of wall time\n", failures.size(), wall);
    return 0;
}
