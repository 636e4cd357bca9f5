#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
class ScenarioRunner;
}  // namespace engine

namespace game {

class FrameClock;

// The frame loop of the game binary, apart from where its frame lengths come from and how its
// events arrive, so the window run and the headless run share it.
//
// Each turn: the event pump (the window's events), the input's this-frame edges cleared first;
// the scenario's lines up to its next wait; then one engine frame of the clock's length.
class GameLoop {
  public:
    enum class End { TimeUp, ScenarioDone, Quit, ScenarioFailed, StrictFault };
    struct Outcome {
        End end = End::TimeUp;
        int exitCode =
            0;  // 0 done, 1 an expectation failed, 2 a scenario line could not run, 3 strict fault
        std::string message;  // for stderr, when there is one
    };

    GameLoop(engine::Engine& engine, FrameClock& clock) : m_engine(engine), m_clock(clock) {}

    void setScenario(engine::ScenarioRunner* runner) { m_scenario = runner; }
    void setEventPump(std::function<void()> pump) { m_pump = std::move(pump); }
    // Seconds of the engine's real-time clock after which the run stops; none: no limit.
    void setTimeLimit(std::optional<double> seconds) { m_limit = seconds; }
    // Stops at the end of the first frame in which a hook ended on a fault.
    void setStrict(bool strict) { m_strict = strict; }

    Outcome run();

  private:
    bool timeIsUp() const;
    Outcome strictFault() const;

    engine::Engine& m_engine;
    FrameClock& m_clock;
    engine::ScenarioRunner* m_scenario = nullptr;
    std::function<void()> m_pump;
    std::optional<double> m_limit;
    bool m_strict = false;
};

}  // namespace game
