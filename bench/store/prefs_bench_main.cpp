// How long a durable saved-progress write takes, next to the floor the disk sets (one small
// write plus fdatasync), and how long a read from memory takes.
//
//   bench_store [PARENT_DIR]
//
// Runs in a fresh directory under PARENT_DIR (default: the current directory). Use a real
// disk: on tmpfs fdatasync is free and the figures mean nothing.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "platform/store/sqlite_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWrites = 5000;
constexpr int kBareWrites = 1000;  // at each pace, before and again after the store runs
constexpr int kKeys = 64;
constexpr int kReads = 20'000'000;
// A game saves far less often than once a millisecond; this pace still leaves the
// checkpointer room to catch up, which back-to-back writes never do.
constexpr auto kPacedGap = std::chrono::milliseconds(1);

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Stats {
    double mean = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
    int over2ms = 0;
};

Stats summarise(std::vector<double> us) {
    Stats s;
    s.mean = std::accumulate(us.begin(), us.end(), 0.0) / static_cast<double>(us.size());
    s.over2ms =
        static_cast<int>(std::count_if(us.begin(), us.end(), [](double v) { return v > 2000; }));
    std::sort(us.begin(), us.end());
    s.p50 = us[us.size() / 2];
    s.p99 = us[us.size() * 99 / 100];
    s.max = us.back();
    return s;
}

void print(const char* what, const Stats& s) {
    std::printf("%-36s mean %7.1f us  p50 %7.1f us  p99 %7.1f us  max %8.1f us  >2ms: %d\n", what,
                s.mean, s.p50, s.p99, s.max, s.over2ms);
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_store: %s\n", what.c_str());
    std::exit(1);
}

// One 100-byte append followed by fdatasync: the least a durable write can cost here. Paced
// like the store's writes it is compared with: a disk (and a processor) that has rested
// between writes answers a write differently from one kept busy.
std::vector<double> bareSyncedWrites(const std::string& path, int count, Clock::duration gap) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(count));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot open " + path);
    const std::string record(100, 'r');
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()) ||
            ::fdatasync(fd) != 0) {
            fail("write to " + path + " failed");
        }
        us.push_back(micros(Clock::now() - start));
        if (gap.count() > 0) std::this_thread::sleep_for(gap);
    }
    ::close(fd);
    return us;
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

std::vector<std::string> raceKeys() {
    std::vector<std::string> keys;
    keys.reserve(kKeys);
    for (int k = 0; k < kKeys; ++k) keys.push_back("race/" + std::to_string(k) + "/best");
    return keys;
}

struct WriteRun {
    std::vector<double> us;
    long long walMaxBytes = 0;
    int passes = 0;
    int truncations = 0;
    int slowDuringPass = 0;  // writes over 2 ms that overlapped a checkpoint pass
};

// kWrites timed writes into a fresh store in `dir`, each value different from the stored one.
WriteRun timedWrites(const std::string& dir, Clock::duration gap) {
    engine::Log log;
    auto opened = engine::Prefs::open(dir, log);
    if (!opened) fail(opened.error());
    engine::Prefs& prefs = **opened;
    const auto* saved = dynamic_cast<const engine::SqlitePrefs*>(&prefs);
    if (!saved) fail("the store is not the SQLite one");
    const engine::WalCheckpointer& checkpointer = saved->checkpointer();
    const auto keys = raceKeys();
    // Warm-up: creates the log file and the table's pages.
    for (int i = 0; i < 50; ++i) prefs.setInt(keys[static_cast<std::size_t>(i % kKeys)], -i - 1);

    WriteRun run;
    run.us.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const std::string& key = keys[static_cast<std::size_t>(i % kKeys)];
        const int passesBefore = checkpointer.passesStarted();
        const bool runningBefore = checkpointer.passRunning();
        const auto start = Clock::now();
        prefs.setInt(key, i);
        run.us.push_back(micros(Clock::now() - start));
        const bool overlapped = runningBefore || checkpointer.passRunning() ||
                                checkpointer.passesStarted() != passesBefore;
        if (run.us.back() > 2000 && overlapped) ++run.slowDuringPass;
        if (i % 50 == 0) {
            run.walMaxBytes = std::max(run.walMaxBytes, fileSize(dir + "/prefs.sqlite3-wal"));
        }
        if (gap.count() > 0) std::this_thread::sleep_for(gap);
    }
    run.passes = checkpointer.passesStarted();
    run.truncations = checkpointer.cuts();
    return run;
}

double readNanos(const std::string& dir) {
    engine::Log log;
    auto opened = engine::Prefs::open(dir, log);
    if (!opened) fail(opened.error());
    engine::Prefs& prefs = **opened;
    const auto keys = raceKeys();
    long long sum = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kReads; ++i) sum += prefs.getInt(keys[static_cast<std::size_t>(i % kKeys)]);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    // Printing the sum keeps the loop from being optimised away.
    std::printf("(read checksum %lld)\n", sum);
    return ns / kReads;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string parent = argc > 1 ? argv[1] : ".";
    std::string pattern = parent + "/bench-store-XXXXXX";
    if (!mkdtemp(pattern.data())) fail("cannot create a directory under " + parent);
    const std::string dir = pattern;
    std::printf("bench_store: working in %s\n", dir.c_str());

    // Each store run between two bare runs of the same pace, so a disk that gets busier or
    // quieter during the run moves both figures.
    const Clock::duration none = Clock::duration::zero();
    std::vector<double> bare = bareSyncedWrites(dir + "/bare.bin", kBareWrites, none);
    const WriteRun burst = timedWrites(dir + "/burst", none);
    std::vector<double> barePaced = bareSyncedWrites(dir + "/bare.bin", kBareWrites, kPacedGap);
    const WriteRun paced = timedWrites(dir + "/paced", kPacedGap);
    const auto pacedAfter = bareSyncedWrites(dir + "/bare.bin", kBareWrites, kPacedGap);
    barePaced.insert(barePaced.end(), pacedAfter.begin(), pacedAfter.end());
    const auto bareAfter = bareSyncedWrites(dir + "/bare.bin", kBareWrites, none);
    bare.insert(bare.end(), bareAfter.begin(), bareAfter.end());
    const double readNs = readNanos(dir + "/paced");

    const Stats sb = summarise(burst.us);
    const Stats sp = summarise(paced.us);
    const Stats sf = summarise(bare);
    const Stats sfp = summarise(barePaced);
    std::printf("\n");
    print("prefs write, back to back (5000):", sb);
    print("bare write, back to back (2000):", sf);
    print("prefs write, one per ms (5000):", sp);
    print("bare write, one per ms (2000):", sfp);
    std::printf(
        "ratio to bare write (mean):          back to back %.2fx, one per ms %.2fx  "
        "(goal <= 3x)\n",
        sb.mean / sf.mean, sp.mean / sfp.mean);
    std::printf(
        "max single prefs write:              back to back %.3f ms (bare %.3f), one per ms "
        "%.3f ms (bare %.3f)  (goal: none over 2 ms that a bare write would not also take)\n",
        sb.max / 1000, sf.max / 1000, sp.max / 1000, sfp.max / 1000);
    std::printf(
        "p99 prefs write:                     back to back %.3f ms (bare %.3f), one per ms "
        "%.3f ms (bare %.3f)\n",
        sb.p99 / 1000, sf.p99 / 1000, sp.p99 / 1000, sfp.p99 / 1000);
    // The goal is no slow write a bare write would not also take: the tail against the tail
    // of bare writes at the same pace on the same disk in the same run, which a busy disk
    // cannot flatter.
    std::printf(
        "tail against bare write:             back to back max %.2fx p99 %.2fx, one per ms max "
        "%.2fx p99 %.2fx  (goal <= 1x)\n",
        sb.max / sf.max, sb.p99 / sf.p99, sp.max / sfp.max, sp.p99 / sfp.p99);
    std::printf(
        "largest WAL file seen:               back to back %lld KiB, one per ms %lld KiB  "
        "(goal: bounded near 4 MiB; cut back %d and %d times)\n",
        burst.walMaxBytes / 1024, paced.walMaxBytes / 1024, burst.truncations, paced.truncations);
    std::printf(
        "checkpoint passes:                   back to back %d, one per ms %d; "
        "writes over 2 ms during a pass: %d and %d\n",
        burst.passes, paced.passes, burst.slowDuringPass, paced.slowDuringPass);
    std::printf("getInt from memory (%d keys):        %.1f ns per read\n", kKeys, readNs);

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
