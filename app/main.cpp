// The game binary: options, saved progress, the facilities (in a window or headless), the first
// scene, then the frame loop until the time limit, the scenario's end or the game's own quit.

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ad_commands.h"
#include "app/game_commands.h"
#include "app/game_loop.h"
#include "app/game_runtime.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/prefs_json.h"
#include "app/register_components.h"
#include "app/stop_signals.h"
#include "game/ads/deployment_settings.h"
#include "game/ads/start_scene.h"
#include "game/level/saved_progress.h"
#include "platform/app/exit_report.h"
#include "platform/consent/consent_store.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/store/prefs.h"

namespace {

constexpr int kExitBadInput = 2;
// The run went well, but progress it wrote is not on disk (the disk is full or read-only).
constexpr int kExitUnsaved = 4;

// One piece, so that a line the store's background thread logs meanwhile cannot cut it.
void sayLine(const std::string& line) { std::cerr << (line + "\n") << std::flush; }

int fail(const std::string& message) {
    sayLine("game: " + message);
    return kExitBadInput;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Opens the window, or runs headless with one line saying why when there is no display (a
// screenshot needs the window, so there it is an error).
engine::Result<std::unique_ptr<game::GameRuntime>> openRuntime(
    engine::Log& log, engine::Prefs& prefs, engine::ComponentRegistry& registry,
    const game::Options& options, game::GameRuntime::Options rt,
    const game::GameServicesOptions& services) {
    rt.window = !options.headless;
    rt.fixedFrames = !options.screenshot.empty();
    auto runtime = game::GameRuntime::create(log, prefs, registry, rt, services);
    if (runtime || options.headless || !options.screenshot.empty()) return runtime;
    log.write("No window could be opened (" + runtime.error() + "); running headless");
    rt.window = false;
    return game::GameRuntime::create(log, prefs, registry, rt, services);
}

int run(game::Options& options, const char* argv0) {
    engine::Log log;
    if (!options.logFile.empty() && !log.openFile(options.logFile))
        return fail("cannot open the log file " + options.logFile);

    auto content = game::contentDirectory(options.contentDir, argv0);
    if (!content) return fail(content.error());
    if (game::hasChoices(options)) {
        auto counts = game::readContentCounts(*content);
        if (!counts) return fail(counts.error());
        if (engine::Status s = game::checkChoices(options, *counts); !s)
            return fail(s.error() + " (game --help lists the options)");
    }
    auto dataDir = game::dataDirectory(options.dataDir);
    if (!dataDir) return fail(dataDir.error());
    auto deployment =
        game::readDeploymentSettings(*content + "/" + game::DeploymentSettings::kFileName);
    if (!deployment) return fail(deployment.error());
    if (!options.ads.empty()) {
        if (engine::Status s = engine::applyAdsWord(deployment->adNetwork, options.ads); !s)
            return fail(s.error() + " (game --help lists the options)");
    }

    engine::ComponentRegistry registry;
    game::registerComponents(registry);

    auto prefs = engine::Prefs::open(*dataDir, log);
    if (!prefs) return fail(prefs.error());
    if (options.level) (*prefs)->setInt(game::saved::kLevel, *options.level);
    if (options.vehicle) (*prefs)->setInt(game::saved::kVehicle, *options.vehicle);
    if (options.mode) (*prefs)->setInt(game::saved::kMode, *options.mode);
    if (options.returningPlayer) (*prefs)->setInt(game::saved::kGDPRShown, 1);

    game::GameRuntime::Options rtOptions;
    rtOptions.contentDir = *content;
    rtOptions.ads = deployment->adNetwork;
    rtOptions.consentFile = *dataDir + "/" + engine::ConsentStore::kFileName;
    rtOptions.dataDir = *dataDir;
    game::GameServicesOptions services{*dataDir, !options.signedOut};
    auto runtime = openRuntime(log, **prefs, registry, options, rtOptions, services);
    if (!runtime) return fail(runtime.error());
    engine::Engine& engine = (*runtime)->engine();
    (*runtime)->autopilot().on = options.autopilot;

    if (engine::Status s = engine.scenes().readBuildList(); !s) return fail(s.error());
    const auto& scenes = engine.scenes().buildList();
    std::string asked = !options.scene.empty() ? options.scene
                        : options.level        ? "GamePlay"
                                               : scenes.front();
    if (engine.scenes().indexOf(asked) < 0)
        return fail("unknown scene \"" + asked + "\" (the build list has " + joined(scenes) + ")");
    // The first scene holds the ad service, which must be alive wherever the game starts: its
    // start-up leads on to the scene asked for.
    std::string scene = scenes.front();
    game::StartScene startScene{asked == scene ? std::string() : asked};
    engine.provide<game::StartScene>(&startScene);
    engine.provide<game::DeploymentSettings>(&*deployment);

    engine::ScenarioCommands commands;
    game::addGameCommands(commands, **runtime);
    game::addAdCommands(commands, **runtime);
    std::optional<engine::ScenarioScript> script;
    if (!options.scenario.empty()) {
        auto parsed = engine::loadScenarioFile(options.scenario, commands);
        if (!parsed) return fail(parsed.error());
        script = std::move(*parsed);
    }

    // Before the line that says the game is running, so a stop sent on seeing it is caught.
    if (!(*runtime)->window()) game::catchStopSignals();
    if (engine::Status s = engine.scenes().loadNow(scene); !s) return fail(s.error());
    log.write("Scene \"" + scene + "\" started; saved progress in " + *dataDir);

    std::unique_ptr<engine::ScenarioRunner> runner;
    if (script)
        runner = std::make_unique<engine::ScenarioRunner>(engine, commands, std::move(*script),
                                                          std::cout);

    game::GameRuntime& rt = **runtime;
    game::GameLoop loop(engine,
                        [&rt](const std::function<bool()>& before) { return rt.turn(before); });
    loop.setScenario(runner.get());
    std::optional<double> limit = options.seconds;
    if (options.at) {
        // The picture is of the frame that reaches --at; the run ends right after it. The
        // lambda outlives this block, so it owns what it keeps between frames.
        loop.setBeforeFrame(
            [&engine, &rt, file = options.screenshot, at = *options.at, asked = false]() mutable {
                if (asked) {
                    engine.requestQuit();
                } else if (engine.time().realTime + 1.0 / 60.0 >= at - 1e-9) {
                    rt.render().requestScreenshot(file);
                    asked = true;
                }
            });
    }
    loop.setTimeLimit(limit);
    loop.setStrict(options.strict);
    game::GameLoop::Outcome outcome = loop.run();

    // The scene goes first: its destroy hooks may still save progress that the dump must show.
    runner.reset();
    engine.destroyScene();
    int faults = engine.faultCount();
    runtime->reset();
    if (outcome.exitCode == 0 && options.strict && faults > 0) {
        outcome = {game::GameLoop::End::StrictFault, 3,
                   "strict: a hook ended on an empty reference or an error while the scene closed"};
    }
    if (!outcome.message.empty()) sayLine(outcome.message);
    (*prefs)->retryUnsaved();
    if (std::vector<std::string> lost = (*prefs)->unsavedKeys(); !lost.empty()) {
        sayLine("game: saved progress did not reach the disk for " + joined(lost));
        if (outcome.exitCode == 0) outcome.exitCode = kExitUnsaved;
    }
    if (options.dumpPrefs) std::cout << game::prefsJson(**prefs) << std::endl;
    return outcome.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const int code = [&] {
        std::vector<std::string> args(argv + 1, argv + argc);
        auto options = game::parseOptions(args);
        if (!options) return fail(options.error() + " (game --help lists the options)");
        if (options->help) {
            std::cout << game::usageText();
            return 0;
        }
        if (options->version) {
            std::cout << "stunt-drive " << GAME_VERSION << "\n";
            return 0;
        }
        return run(*options, argc > 0 ? argv[0] : nullptr);
    }();
    engine::reportExit(code);
    return code;
}
