/*
 * Repeats turns until one of the stopping rules applies and returns the reason with an exit code.
 * The turn runner calls back into `beforeFrame`, which advances the scenario and may fill `stop`;
 * `run` then looks at that result before anything else.
 */
#include "app/game_loop.h"

#include "platform/core/engine.h"
#include "platform/scenario/scenario_runner.h"

namespace game {

namespace {

// A real-time clock summed from whole frames may fall a hair short of the limit it reaches.
constexpr double kClockSlack = 1e-9;

}  // namespace

bool GameLoop::timeIsUp() const {
    return m_limit && m_engine.time().realTime >= *m_limit - kClockSlack;
}

GameLoop::Outcome GameLoop::strictFault() const {
    int n = m_engine.faultCount();
    return {End::StrictFault, 3,
            "strict: " + std::to_string(n) + (n == 1 ? " hook" : " hooks") +
                " ended on an empty reference or an error (the log names them)"};
}

bool GameLoop::beforeFrame(std::optional<Outcome>& stop) {
    using State = engine::ScenarioRunner::State;
    if (m_scenario) {
        State s = m_scenario->beforeFrame();
        // The order decides the exit code: a failed scenario wins over a strict fault, and a
        // strict fault wins over a finished scenario, so a script that completes after a faulty
        // hook still ends with 3.
        if (s == State::Failed)
            stop = Outcome{End::ScenarioFailed, m_scenario->exitCode(), m_scenario->message()};
        else if (m_strict && m_engine.faultCount() > 0)
            stop = strictFault();
        else if (s == State::Finished)
            stop = Outcome{End::ScenarioDone, 0, {}};
        if (stop) return false;
    }
    if (m_engine.quitRequested())
        stop = Outcome{End::Quit, 0, {}};
    else if (timeIsUp())
        stop = Outcome{End::TimeUp, 0, {}};
    if (stop) return false;
    if (m_hook) m_hook();
    return true;
}

GameLoop::Outcome GameLoop::run() {
    while (true) {
        std::optional<Outcome> stop;
        bool goOn = m_turn([&] { return beforeFrame(stop); });
        if (stop) return *stop;
        // This catches a fault from the frame just run. It stands before the quit test, so a game
        // that faults and quits in the same frame reports 3 and not 0.
        if (m_strict && m_engine.faultCount() > 0) return strictFault();
        if (!goOn) return {End::Quit, 0, {}};
    }
}

}  // namespace game
