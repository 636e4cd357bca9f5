/*
 * Runs the checked lines of a script against a live engine, a stretch of them for each call of
 * beforeFrame(). Each handler or poll yields a Step, and settle() turns it into the runner's
 * state: go on, keep waiting, or stop with an exit code and a message. Lines that are done at once
 * run back to back in the same call, while a wait parks its poll in m_waiting until the next one.
 * Once the state is Finished or Failed, further calls only return it.
 */
#include "platform/scenario/scenario_runner.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace engine {

ScenarioRunner::ScenarioRunner(Engine& engine, const ScenarioCommands& commands,
                               ScenarioScript script, std::ostream& out)
    : m_commands(commands), m_script(std::move(script)) {
    // m_providedInput is declared after m_ownInput and is therefore destroyed first, so the engine
    // is not left with a provided Input that is already gone. Keep that member order.
    Input* input = engine.service<Input>();
    if (!input) {
        m_ownInput = std::make_unique<Input>();
        input = m_ownInput.get();
        m_providedInput.emplace(engine, input);
    }
    m_context = std::make_unique<ScenarioContext>(engine, *input, out);
}

// Defined here because unique_ptr<Input> needs the complete type to delete it, and the runner's
// header only declares Input.
ScenarioRunner::~ScenarioRunner() = default;

namespace {

// A command that throws cannot run; the script stops there instead of the game.
template <class F>
Step guarded(const ScenarioLine& line, F&& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        return Step::error(line.command + ": " + e.what());
    }
}

}  // namespace

// Records how a line's step ended; true when the script may go on to the next line.
bool ScenarioRunner::settle(const Step& step, const ScenarioLine& line) {
    switch (step.kind()) {
        case Step::Kind::Done:
            m_waiting = nullptr;
            return true;
        case Step::Kind::Wait:
            // keepWaiting() carries no poll, so the one already parked stays; a wait that brings a
            // new poll replaces it. The old poll has returned by then, so no running function is
            // overwritten.
            if (step.poll()) m_waiting = step.poll();
            return false;
        case Step::Kind::Failed:
        case Step::Kind::Error:
            m_waiting = nullptr;
            m_state = State::Failed;
            // An expectation that did not hold exits with 1, a line that could not run with 2.
            m_exitCode = step.kind() == Step::Kind::Failed ? 1 : 2;
            m_message = m_script.file + ":" + std::to_string(line.number) + ": " + step.message();
            return false;
    }
    return false;
}

ScenarioRunner::State ScenarioRunner::beforeFrame() {
    if (m_state != State::Running) return m_state;
    if (m_waiting) {
        // m_next was advanced before the handler ran, so the waiting line is the one before it:
        // when index 4 waits, m_next is 5. A poll that is done falls through to the loop, and the
        // next line runs before this same frame.
        const ScenarioLine& line = m_script.lines[m_next - 1];
        if (!settle(guarded(line, [&] { return m_waiting(); }), line)) return m_state;
    }
    while (m_next < m_script.lines.size()) {
        const ScenarioLine& line = m_script.lines[m_next++];
        const ScenarioCommands::Command* cmd = m_commands.find(line.command);
        if (!cmd) {
            settle(Step::error("unknown command \"" + line.command + "\""), line);
            return m_state;
        }
        if (!settle(guarded(line, [&] { return cmd->handler(*m_context, line.args); }), line))
            return m_state;
    }
    m_state = State::Finished;
    return m_state;
}

}  // namespace engine
