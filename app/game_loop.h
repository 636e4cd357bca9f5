#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
class ScenarioRunner;
}  // namespace engine

namespace game {

// The frame loop of the game binary, apart from how a turn runs (a fixed-step headless frame,
// or a window's events, frame and presentation), so both runs share the stopping rules.
//
// Each turn: the turn runner handles the window's events, then calls back for the scenario's
// lines up to their next wait, then runs one engine frame.
class GameLoop {
  public:
    enum class End { TimeUp, ScenarioDone, Quit, ScenarioFailed, StrictFault };
    struct Outcome {
        End end = End::TimeUp;
        int exitCode =
            0;  // 0 done, 1 an expectation failed, 2 a scenario line could not run, 3 strict fault
        std::string message;  // for stderr, when there is one
    };
    // Runs one turn; calls `beforeFrame` before its frame (false: no frame, the run ends).
    // Returns false when the game should end (its window closed, it quit).
    using TurnRunner = std::function<bool(const std::function<bool()>& beforeFrame)>;

    GameLoop(engine::Engine& engine, TurnRunner turn) : m_engine(engine), m_turn(std::move(turn)) {}

    void setScenario(engine::ScenarioRunner* runner) { m_scenario = runner; }
    // Seconds of the engine's real-time clock after which the run stops; none: no limit.
    void setTimeLimit(std::optional<double> seconds) { m_limit = seconds; }
    // Stops at the end of the first frame in which a hook ended on a fault.
    void setStrict(bool strict) { m_strict = strict; }
    // Runs before each frame after the scenario's lines (screenshot timing, say).
    void setBeforeFrame(std::function<void()> hook) { m_hook = std::move(hook); }

    Outcome run();

  private:
    bool timeIsUp() const;
    Outcome strictFault() const;
    bool beforeFrame(std::optional<Outcome>& stop);

    engine::Engine& m_engine;
    TurnRunner m_turn;
    engine::ScenarioRunner* m_scenario = nullptr;
    std::function<void()> m_hook;
    std::optional<double> m_limit;
    bool m_strict = false;
};

}  // namespace game
