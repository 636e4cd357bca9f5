// The ad benchmark. Prints:
//   - the idle cost of the ad service: a headless frame of level 1 with the ad service alive
//     and the level's top banner on screen, against the same level with no ad service (goal:
//     within 2%); the two run side by side in blocks, so drift hits both alike;
//   - the main-thread executor: 10,000 actions handed over from another thread, then run in
//     one update; the cost per action of the update and of the hand-over.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "app/ad_facilities.h"
#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/ads/deployment_settings.h"
#include "game/ads/start_scene.h"
#include "game/level/saved_progress.h"
#include "platform/ads/main_thread_executor.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Level 1, headless, reached through the boot scene (the ad service alive, its banner on
// screen) or loaded straight (no ad service at all).
struct World {
    engine::Log log;
    std::unique_ptr<engine::Prefs> prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    game::DeploymentSettings deployment;
    game::StartScene start{"GamePlay"};
    std::unique_ptr<game::GameRuntime> runtime;

    explicit World(bool withAds) {
        log.setEchoToStderr(false);
        game::registerComponents(registry);
        prefs->setInt(game::saved::kGDPRShown, 1);
        prefs->setInt(game::saved::kLevel, 1);
        prefs->setInt(game::saved::kVehicle, 1);
        auto d = game::readDeploymentSettings(std::string(GAME_CONTENT_DIR) + "/deployment.json");
        if (d) deployment = *d;
        auto rt = game::GameRuntime::create(log, *prefs, registry,
                                            {GAME_CONTENT_DIR, false, false, deployment.adNetwork});
        if (!rt) {
            std::fprintf(stderr, "%s\n", rt.error().c_str());
            std::exit(1);
        }
        runtime = std::move(*rt);
        engine::Engine& e = runtime->engine();
        e.provide<game::DeploymentSettings>(&deployment);
        e.provide<game::StartScene>(&start);
        (void)e.scenes().readBuildList();
        (void)e.scenes().loadNow(withAds ? "Boot" : "GamePlay");
        frames(120);  // the level set up, the banner loaded and shown
    }
    bool bannerShown() { return !runtime->ads().network->shownBanners().empty(); }
    // Seconds of this thread's CPU time per frame: time other processes take is left out.
    double frames(int n) {
        double t0 = cpuSeconds();
        for (int i = 0; i < n; ++i) runtime->engine().frame(1.0 / 60);
        return (cpuSeconds() - t0) / n;
    }
};

void idleCost() {
    World with(true);
    World without(false);
    std::printf("idle cost: level 1 headless, banner on screen %s, scene %s against %s\n",
                with.bannerShown() ? "yes" : "NO", with.runtime->engine().scene().name().c_str(),
                without.runtime->engine().scene().name().c_str());
    std::vector<double> a, b;
    for (int block = 0; block < 31; ++block) {
        // Each goes first in every second block, so what one leaves in the caches evens out.
        if (block % 2) {
            a.push_back(with.frames(200));
            b.push_back(without.frames(200));
        } else {
            b.push_back(without.frames(200));
            a.push_back(with.frames(200));
        }
    }
    double ma = median(a), mb = median(b);
    double fa = *std::min_element(a.begin(), a.end()), fb = *std::min_element(b.begin(), b.end());
    std::printf("  frame with the ad service    %8.1f us (CPU time, median of 31 blocks of 200)\n",
                ma * 1e6);
    std::printf("  frame without one            %8.1f us\n", mb * 1e6);
    std::printf("  ratio of the medians         %8.4f  (goal: within 2%%, 0.98 to 1.02)\n",
                ma / mb);
    // On a busy machine the fastest block is the one least disturbed by other work.
    std::printf("  ratio of the fastest blocks  %8.4f  (%.1f us against %.1f us)\n", fa / fb,
                fa * 1e6, fb * 1e6);

    // What the service adds to a frame, piece by piece: the network's own step with nothing to
    // answer, and the screen layer's step with the banner box against the same without it.
    engine::MobileAds& net = *with.runtime->ads().network;
    constexpr int kSteps = 100000;
    double t0 = cpuSeconds();
    for (int i = 0; i < kSteps; ++i) net.beforeUpdate();
    double network = (cpuSeconds() - t0) / kSteps;
    auto uiStep = [&](World& w) {
        double start = cpuSeconds();
        for (int i = 0; i < kSteps / 10; ++i) w.runtime->ui().beforeUpdate();
        return (cpuSeconds() - start) / (kSteps / 10);
    };
    double uiWith = uiStep(with), uiWithout = uiStep(without);
    std::printf("  the network's step when idle %8.1f ns a frame\n", network * 1e9);
    std::printf("  the screen layer's step      %8.1f ns with the banner, %.1f ns without\n",
                uiWith * 1e9, uiWithout * 1e9);
    std::printf("  together                     %8.2f%% of the frame without the service\n",
                (network + uiWith - uiWithout) / mb * 100);
}

void executorCost() {
    constexpr int kActions = 10000;
    std::vector<double> run, handOver;
    for (int round = 0; round < 30; ++round) {
        engine::MainThreadExecutor executor;
        long sum = 0;
        Clock::duration posting{};
        std::thread producer([&] {
            auto t0 = Clock::now();
            for (int i = 0; i < kActions; ++i) executor.executeInUpdate([&sum, i] { sum += i; });
            posting = Clock::now() - t0;
        });
        producer.join();
        auto t1 = Clock::now();
        executor.update();
        auto t2 = Clock::now();
        if (sum != long(kActions) * (kActions - 1) / 2) std::printf("  WRONG SUM\n");
        handOver.push_back(seconds(posting) / kActions);
        run.push_back(seconds(t2 - t1) / kActions);
    }
    std::printf("executor: %d actions from another thread, run in the next update, in order\n",
                kActions);
    std::printf("  update, per action           %8.1f ns (median of 30 rounds)\n",
                median(run) * 1e9);
    std::printf("  hand-over, per action        %8.1f ns (on the other thread)\n",
                median(handOver) * 1e9);
}

}  // namespace

int main() {
    idleCost();
    executorCost();
    return 0;
}
