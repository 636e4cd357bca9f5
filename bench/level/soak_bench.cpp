// The memory soak: one headless game process starts as the game does (through the boot scene,
// whose ad service stays alive) and then loads the level scene again and again, as a long
// session of retries does, running a second of frames each time, and samples the
// resident set size. Prints the RSS every 100 loads and the slope after the first 100 (a
// least-squares fit), against the goal of under 100 bytes per load. Beside the RSS it prints
// the bytes the allocator has handed out and not had back, which tells growth of ours from
// pages the allocator keeps or touches for the first time, and the slope again from the load
// at which the bounded records (the stand-ins' sounds started and ad requests, the log's
// capture) are all full: until then they fill towards their caps, which is growth by design,
// and ends. The log, at two lines a level load, fills after some 5,000 loads.
//   bench_soak [LOADS]    1000 by default; 6000 to see the slope after every record is full

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ad_facilities.h"
#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/ads/deployment_settings.h"
#include "game/ads/start_scene.h"
#include "game/level/saved_progress.h"
#include "platform/ads/mobile_ads.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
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

double heapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// Least-squares slope of y over x, from the sample at `from` on.
double slope(const std::vector<double>& x, const std::vector<double>& y, std::size_t from = 0) {
    double n = static_cast<double>(x.size() - from), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = from; i < x.size(); ++i) {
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
    auto deployment = game::readDeploymentSettings(std::string(GAME_CONTENT_DIR) + "/" +
                                                   game::DeploymentSettings::kFileName);
    if (!deployment) {
        std::fprintf(stderr, "bench_soak: %s\n", deployment.error().c_str());
        return 1;
    }
    game::GameRuntime::Options options;
    options.contentDir = GAME_CONTENT_DIR;
    options.ads = deployment->adNetwork;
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
    // As a returning player's progress holds it; without it each load logs its fallback.
    prefs->setInt(game::saved::kVehicle, 1);
    // The boot scene holds the ad service every later scene asks for; loaded straight, each
    // level load would log that it has none, a line the game itself never writes.
    game::StartScene start{"GamePlay"};
    engine.provide<game::StartScene>(&start);
    engine.provide<game::DeploymentSettings>(&*deployment);
    if (engine::Status s = engine.scenes().loadNow(engine.scenes().buildList().front()); !s) {
        std::fprintf(stderr, "bench_soak: %s\n", s.error().c_str());
        return 1;
    }
    for (int f = 0; f < 600 && engine.scene().name() != "GamePlay"; ++f) (*runtime)->turn({});
    if (engine.scene().name() != "GamePlay") {
        std::fprintf(stderr, "bench_soak: the boot scene never led on to the level\n");
        return 1;
    }

    engine::Audio* audio = engine.service<engine::Audio>();
    const auto* sounds =
        audio ? dynamic_cast<const engine::NullAudioBackend*>(&audio->backend()) : nullptr;
    const engine::MobileAds& network = *(*runtime)->ads().network;
    // A bounded record is full once it has dropped its oldest entries for the first time.
    struct Filling {
        std::size_t last = 0;
        int fullAt = 0;
        void at(int load, std::size_t size) {
            if (!fullAt && size < last) fullAt = load;
            last = size;
        }
    } soundRecord, requestRecord;
    int logFullAt = 0;  // the log's capture drops one line for each new one once it is full
    std::vector<double> at, rss, heap;
    for (int i = 1; i <= loads; ++i) {
        if (engine::Status s = engine.scenes().loadNow("GamePlay"); !s) {
            std::fprintf(stderr, "bench_soak: load %d: %s\n", i, s.error().c_str());
            return 1;
        }
        for (int f = 0; f < kFramesPerLoad; ++f) (*runtime)->turn({});
        long now = residentBytes();
        if (sounds) soundRecord.at(i, sounds->started().size());
        requestRecord.at(i, network.requests().size());
        if (!logFullAt && log.capturedCount() == engine::Log::kCapturedLines) logFullAt = i;
        if (i > kWarmUp) {
            at.push_back(i);
            rss.push_back(static_cast<double>(now));
            heap.push_back(heapInUse());
        }
        if (i % 100 == 0)
            std::printf("load %5d  RSS %7.1f MB  heap in use %7.1f MB\n", i, now / 1048576.0,
                        heapInUse() / 1048576.0);
        std::fflush(stdout);
    }
    std::printf("slope after %d loads: %.0f bytes per load over %d loads  (goal < 100)\n", kWarmUp,
                slope(at, rss), loads - kWarmUp);
    std::printf("heap in use: %.0f bytes per load over the same loads\n", slope(at, heap));
    // A record that has not filled yet (the ad network's, when a level asks for few ads) is
    // still part of the slope from there; its size says how far it has to go.
    for (const auto& [name, record] :
         {std::pair{"sounds started", &soundRecord}, std::pair{"ad requests", &requestRecord}}) {
        if (record->fullAt) {
            std::printf("%s: %zu held, full from load %d\n", name, record->last, record->fullAt);
        } else {
            std::printf("%s: %zu held, not full yet\n", name, record->last);
        }
    }
    const int full = std::max({kWarmUp, soundRecord.fullAt, requestRecord.fullAt, logFullAt});
    if (full > kWarmUp && full < loads - kWarmUp) {
        const auto from = static_cast<std::size_t>(full - kWarmUp);
        std::printf(
            "from load %d: %.0f bytes per load of RSS, %.0f of heap in use, over %d loads\n", full,
            slope(at, rss, from), slope(at, heap, from), loads - full);
    }
    // The log's capture fills up to its cap and stays there: until it does, its lines are
    // part of the slope.
    const std::vector<std::string> lines = log.captured();
    std::printf("log lines held: %zu of at most %zu; the latest: %s\n", lines.size(),
                engine::Log::kCapturedLines, lines.empty() ? "none" : lines.back().c_str());
    return 0;
}
