#pragma once

// The commands a scenario script may use: each has a usage line that says its arguments (the
// parser checks lines against it before anything runs) and a handler that runs it against the
// live engine.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace engine {

class ScenarioContext;

// What a command did. A command that needs frames to pass returns a wait; its poll runs before
// each following frame until it is done (or fails).
class Step {
  public:
    enum class Kind { Done, Wait, Failed, Error };
    using Poll = std::function<Step()>;

    static Step done() { return Step(Kind::Done); }
    // Runs `poll` before every following frame; a poll returns keepWaiting() to go on.
    static Step wait(Poll poll);
    static Step keepWaiting() { return Step(Kind::Wait); }
    // An expectation that did not hold (exit 1): "expected …, got …".
    static Step failed(std::string message);
    // The line cannot run: a TARGET that finds nothing, a value the field does not take (exit 2).
    static Step error(std::string message);

    Kind kind() const { return m_kind; }
    const std::string& message() const { return m_message; }
    const Poll& poll() const { return m_poll; }

  private:
    explicit Step(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    std::string m_message;
    Poll m_poll;
};

// The arguments of a usage line such as "TARGET Type.field VALUE [TOLERANCE]": a word per
// argument, optional ones in brackets, and a last word ending in "..." that takes the rest of
// the line ("TEXT...").
struct CommandUsage {
    enum class Shape { Word, Optional, Rest };
    struct Arg {
        std::string name;
        Shape shape = Shape::Word;
    };
    std::vector<Arg> args;

    static Result<CommandUsage> parse(std::string_view usage);
};

// Checks one argument by the name its usage gives it ("N", "SECONDS", "true|false", ...);
// names it does not know take any text. Returns what was expected when the text does not fit.
std::optional<std::string> checkArgument(std::string_view name, const std::string& text);

using CommandHandler = std::function<Step(ScenarioContext&, const std::vector<std::string>& args)>;

class ScenarioCommands {
  public:
    struct Command {
        std::string name;
        std::string usage;
        CommandUsage args;
        CommandHandler handler;
    };

    // With every built-in command.
    ScenarioCommands();
    // With none; for tests of the parser and for facilities that build their own set.
    static ScenarioCommands none();

    // Later facilities add their commands here (click, screenshot, autopilot). Registering a name
    // again replaces it. The usage must parse (see CommandUsage).
    void registerCommand(std::string name, std::string usage, CommandHandler handler);

    const Command* find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    struct Empty {};
    explicit ScenarioCommands(Empty) {}
    std::map<std::string, Command, std::less<>> m_commands;
};

}  // namespace engine
