#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/engine.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"
#include "platform/scenario/scenario_script.h"

namespace engine {

class Input;

// Drives a running engine through a script, between frames: the loop calls beforeFrame() once
// before every frame, and the runner runs lines until one needs frames to pass (frames, wait,
// load, the wait-until commands) or the script ends.
//
// Keys go to the engine's Input service; when the engine has none, the runner provides its
// own for as long as it lives.
class ScenarioRunner {
  public:
    enum class State { Running, Finished, Failed };

    ScenarioRunner(Engine& engine, const ScenarioCommands& commands, ScenarioScript script,
                   std::ostream& out);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    State beforeFrame();
    State state() const { return m_state; }
    // 0 while running or once finished, 1 when an expectation failed, 2 when a line could not
    // run (a TARGET that finds nothing, a value a field does not take).
    int exitCode() const { return m_exitCode; }
    // "FILE:LINE: expected …, got …" once failed.
    const std::string& message() const { return m_message; }

  private:
    bool settle(const Step& step, const ScenarioLine& line);

    const ScenarioCommands& m_commands;
    ScenarioScript m_script;
    std::unique_ptr<Input> m_ownInput;
    std::optional<Provided<Input>> m_providedInput;  // while the input is its own
    std::unique_ptr<ScenarioContext> m_context;
    std::size_t m_next = 0;
    Step::Poll m_waiting;
    State m_state = State::Running;
    int m_exitCode = 0;
    std::string m_message;
};

}  // namespace engine
