#pragma once

// Drives one level of "GamePlay" headless with the autopilot, the way the game binary runs it
// (every facility through GameRuntime, 1/60 s frames), until the level's outcome is stored
// (the finish, a fail or a fall) or the budget runs out. Shared by the level tests and the
// level benchmark.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "game/interactions/force.h"
#include "game/interactions/get_points.h"
#include "game/interactions/look_at_check_point.h"
#include "game/level/autopilot.h"
#include "game/level/hud_camera_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/support/driving/level_session.h"

namespace game::test {

struct DriveResult {
    std::string error;  // set when the run could not start
    bool reachedEnd = false;
    float budget = 0;    // seconds
    float timeLeft = 0;  // seconds of budget left at the end point (or when the run stopped)
    int checkpoints = 0;
    int checkpointCount = 0;
    int resets = 0;
    float distance = 0;  // metres along the driving line reached
    float lineLength = 0;
    int frames = 0;
    int faults = 0;                // hooks that ended on an empty reference or an error
    double loadSeconds = 0;        // reading and building the scene, before the first frame
    double wallSeconds = 0;        // every frame
    double firstFrameSeconds = 0;  // the set-up frame, which shows the level's objects
    double worstFrameSeconds = 0;  // the slowest of the others
    double worstSteadySeconds =
        0;  // the slowest after the first second (the level's bodies are in)
    engine::Vec3 lastPosition{0, 0, 0};
    std::vector<std::string> endLines;  // the autopilot's "reached the end point" log lines
    std::vector<std::string> lines;     // everything the run logged
    // What the level stored: "GameOver" ("LevelComplete", "Crash", or empty when the run
    // stopped first), "Earning" and "Time"; the coins and the bonus score when it did.
    std::string outcome;
    int earning = 0;
    int storedTime = 0;
    int coins = -1;
    int score = -1;
    int coinsOnLevel = 0;     // coins placed in the level
    int gameCheckpoints = 0;  // as the level's checkpoint handler counted them
    // Seconds of budget left as each checkpoint was reached, before its extra time: how close
    // each stretch of the level runs to the clock.
    std::vector<float> leftAtCheckpoints;
    float extraTime = 0;  // seconds the checkpoints added

    // Of all the time the level gave: its budget and what the checkpoints added.
    float shareLeft() const {
        float total = budget + extraTime;
        return total > 0 ? timeLeft / total : 0;
    }
    std::string lastScene;
};

struct DriveOptions {
    int level = 1;
    int vehicle = 1;
    int mode = 0;
    // Seconds of game time past the budget to keep going (0: stop when it runs out).
    float overtime = 0;
    // Called after each frame, for traces.
    std::function<void(engine::Engine&, const Autopilot&, const engine::DriveController&)>
        afterFrame;
    // Seconds of game time to keep going once the outcome is stored (0: stop there).
    float afterOutcome = 0;
};

inline constexpr float kCheckpointTime = 30;  // seconds each checkpoint adds

inline DriveResult driveLevel(const std::string& contentDir, const DriveOptions& options) {
    DriveResult result;
    auto session =
        openLevel(contentDir, {options.level, options.vehicle, options.mode}, result.error);
    if (!session) return result;
    engine::Engine& engine = session->engine();
    engine::Prefs* prefs = session->prefs.get();
    engine::Log& log = session->log;
    GameRuntime* runtime = session->runtime.get();
    runtime->autopilot().on = true;
    result.loadSeconds = session->loadSeconds;
    auto* autopilot = engine.scene().findFirst<Autopilot>();
    auto* level = engine.scene().findFirst<HudCameraScript>();
    if (!autopilot || !level) {
        result.error = "GamePlay has no Autopilot or no HudCameraScript";
        return result;
    }
    LookAtCheckPoint* handler = nullptr;  // rides on the chosen car, shown in the first frame
    int outcomeFrame = -1;
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    const int limit = 60 * 60 * 20;  // twenty minutes of game time, whatever the budget says
    while (result.frames < limit) {
        auto before = Clock::now();
        runtime->turn(nullptr);
        double took = std::chrono::duration<double>(Clock::now() - before).count();
        // The first frame sets the level up (vehicle, spawn, budget) and shows its objects.
        if (result.frames == 0)
            result.firstFrameSeconds = took;
        else
            result.worstFrameSeconds = std::max(result.worstFrameSeconds, took);
        if (result.frames >= 60)
            result.worstSteadySeconds = std::max(result.worstSteadySeconds, took);
        ++result.frames;
        if (engine.scene().name() != "GamePlay") break;  // the level's objects are gone
        if (result.frames == 1) {
            result.coinsOnLevel = int(engine.scene().findAllWithTag("Coin").size());
            handler = engine.scene().findFirst<LookAtCheckPoint>();
        }
        if (handler && handler->passed() > int(result.leftAtCheckpoints.size()))
            result.leftAtCheckpoints.push_back(level->mytime - kCheckpointTime);
        auto* drive =
            level->Loader ? level->Loader->getComponent<engine::DriveController>() : nullptr;
        if (!drive) {
            result.error = "the level driver chose no vehicle with a DriveController";
            break;
        }
        if (options.afterFrame) options.afterFrame(engine, *autopilot, *drive);
        result.lastPosition = drive->transform().position();
        if (!prefs->getString("GameOver").empty()) {
            if (outcomeFrame < 0) {
                outcomeFrame = result.frames;
                if (Force::instance) result.coins = Force::instance->CoinsCollect;
                if (GetPoints::instance) result.score = GetPoints::instance->score;
            }
            if (result.frames - outcomeFrame >= int(options.afterOutcome * 60)) break;
            continue;
        }
        if (level->mytime < -options.overtime) break;
    }
    result.outcome = prefs->getString("GameOver");
    result.earning = prefs->getInt("Earning");
    result.storedTime = prefs->getInt("Time");
    result.lastScene = engine.scene().name();
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A fall loads another scene: what belonged to the level is gone with it.
    result.lines = log.captured();
    if (result.lastScene != "GamePlay") {
        result.faults = engine.faultCount();
        return result;
    }
    result.reachedEnd = autopilot->reachedEnd();
    result.budget = level->levels.at(static_cast<std::size_t>(level->levelpref - 1)).levelTime;
    result.timeLeft = level->mytime;
    result.checkpoints = autopilot->checkpointsPassed();
    if (handler) result.gameCheckpoints = handler->passed();
    result.extraTime = kCheckpointTime * float(result.leftAtCheckpoints.size());
    result.checkpointCount = static_cast<int>(
        level->levels.at(static_cast<std::size_t>(level->levelpref - 1)).checkPoints.size());
    result.resets = autopilot->resets();
    result.distance = autopilot->distanceAlongLine();
    result.lineLength = autopilot->lineLength();
    result.faults = engine.faultCount();
    for (const std::string& line : log.captured())
        if (line.rfind("Autopilot reached the end point", 0) == 0) result.endLines.push_back(line);
    return result;
}

}  // namespace game::test
