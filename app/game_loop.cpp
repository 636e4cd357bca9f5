#include "app/game_loop.h"

#include "app/frame_clock.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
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

GameLoop::Outcome GameLoop::run() {
    using State = engine::ScenarioRunner::State;
    while (true) {
        if (engine::Input* input = m_engine.service<engine::Input>()) input->beginFrame();
        if (m_pump) m_pump();
        if (m_scenario) {
            State s = m_scenario->beforeFrame();
            if (s == State::Failed)
                return {End::ScenarioFailed, m_scenario->exitCode(), m_scenario->message()};
            if (m_strict && m_engine.faultCount() > 0) return strictFault();
            if (s == State::Finished) return {End::ScenarioDone, 0, {}};
        }
        if (m_engine.quitRequested()) return {End::Quit, 0, {}};
        if (timeIsUp()) return {End::TimeUp, 0, {}};
        m_engine.frame(m_clock.nextFrame());
        if (m_strict && m_engine.faultCount() > 0) return strictFault();
    }
}

}  // namespace game
