// The memory soak: one headless game process loads the level scene again and again, as a
// long session of retries does, running a second of frames each time, and samples the
// resident set size. Prints the RSS every 100 loads and the slope after the first 100 (a
// least-squares fit), against the goal of under 100 bytes per load.
//   bench_soak [LOADS]    1000 by default

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/level/saved_progress.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"

namespace {

constexpr int kWarmUp = 100;  // loads before the slope is measured: caches and pools fill
constexpr int kFramesPerLoad = 60;

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Least-squares slope of y over x.
double slope(const std::vector<double>& x, const std::vector<double>& y) {
    double n = static_cast<double>(x.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i], sy += y[i], sxx += x[i] * x[i], sxy += x[i] * y[i];
    }
    double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

}  // namespace

int main(int argc, char** argv) {
    const int loads = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (loads <= kWarmUp) {
        std::fprintf(stderr, "bench_soak: give more than %d loads\n", kWarmUp);
        return 2;
    }
    engine::Log log;
    log.setEchoToStderr(false);
    std::unique_ptr<engine::Prefs> prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    game::registerComponents(registry);
    game::GameRuntime::Options options;
    options.contentDir = GAME_CONTENT_DIR;
    auto runtime = game::GameRuntime::create(log, *prefs, registry, options);
    if (!runtime) {
        std::fprintf(stderr, "bench_soak: %s\n", runtime.error().c_str());
        return 1;
    }
    engine::Engine& engine = (*runtime)->engine();
    if (engine::Status s = engine.scenes().readBuildList(); !s) {
        std::fprintf(stderr, "bench_soak: %s\n", s.error().c_str());
        return 1;
    }
    prefs->setInt(game::saved::kGDPRShown, 1);
    prefs->setInt(game::saved::kLevel, 1);

    std::vector<double> at, rss;
    for (int i = 1; i <= loads; ++i) {
        if (engine::Status s = engine.scenes().loadNow("GamePlay"); !s) {
            std::fprintf(stderr, "bench_soak: load %d: %s\n", i, s.error().c_str());
            return 1;
        }
        for (int f = 0; f < kFramesPerLoad; ++f) (*runtime)->turn({});
        long now = residentBytes();
        if (i > kWarmUp) {
            at.push_back(i);
            rss.push_back(static_cast<double>(now));
        }
        if (i % 100 == 0) std::printf("load %5d  RSS %7.1f MB\n", i, now / 1048576.0);
    }
    std::printf("slope after %d loads: %.0f bytes per load over %d loads  (goal < 100)\n", kWarmUp,
                slope(at, rss), loads - kWarmUp);
    // The log's capture fills up to its cap and stays there: until it does, its lines are
    // part of the slope.
    std::printf("log lines held: %zu of at most %zu\n", log.captured().size(),
                engine::Log::kCapturedLines);
    return 0;
}
