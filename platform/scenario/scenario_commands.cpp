/*
 * Holds the table of script commands and the small notation their usage lines are written in. The
 * default constructor has the builtin groups register themselves; registerCommand parses a usage
 * line into argument names and shapes and stores them with the handler under the command's name.
 * checkArgument gives some of those names a meaning by testing a text against them. A handler
 * answers with a Step, which can carry a poll to ask again or a message saying what went wrong.
 */
#include "platform/scenario/scenario_commands.h"

#include <cassert>
#include <cmath>

#include "platform/input/key_names.h"
#include "platform/scenario/builtin_commands.h"
#include "platform/scenario/value_text.h"

namespace engine {

// The poll is called after the handler that made it has returned, so it must own copies of the
// argument text it uses.
Step Step::wait(Poll poll) {
    Step s(Kind::Wait);
    s.m_poll = std::move(poll);
    return s;
}

Step Step::failed(std::string message) {
    Step s(Kind::Failed);
    s.m_message = std::move(message);
    return s;
}

Step Step::error(std::string message) {
    Step s(Kind::Error);
    s.m_message = std::move(message);
    return s;
}

Result<CommandUsage> CommandUsage::parse(std::string_view usage) {
    CommandUsage out;
    std::size_t pos = 0;
    while (pos < usage.size()) {
        if (usage[pos] == ' ') {
            ++pos;
            continue;
        }
        std::size_t end = usage.find(' ', pos);
        std::string_view word =
            usage.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? usage.size() : end;
        // out.args holds only earlier words here, so whatever follows a word ending in "..." is
        // refused.
        if (!out.args.empty() && out.args.back().shape == Shape::Rest)
            return Result<CommandUsage>::failure(
                "the argument that takes the rest of the line must be last");
        Arg arg;
        if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
            arg.shape = Shape::Optional;
            word = word.substr(1, word.size() - 2);
        } else if (word.size() > 3 && word.ends_with("...")) {
            arg.shape = Shape::Rest;
        } else if (!out.args.empty() && out.args.back().shape == Shape::Optional) {
            return Result<CommandUsage>::failure(
                "a required argument cannot follow an optional one");
        }
        // Brackets are stripped but dots stay: "TARGET Type.Operation [ARG]" ends in the name ARG,
        // while "KEY VALUE..." ends in the name "VALUE...".
        arg.name = std::string(word);
        out.args.push_back(std::move(arg));
    }
    return out;
}

// Returns what was expected, or nullopt when the text fits. Names are matched exactly, and one
// with no rule here, such as KEY or TARGET, passes unchecked. Handlers dereference the parse
// results for N, INT and FLOAT without a test, so a usage word and its rule must change together.
std::optional<std::string> checkArgument(std::string_view name, const std::string& text) {
    if (name == "N") {
        auto n = parseInt32(text);
        // The frames command counts down to exactly 0, so a negative count would start below its
        // end.
        if (!n || *n < 0) return "a whole number, 0 or more";
    } else if (name == "SECONDS" || name == "MAX-SECONDS" || name == "TOLERANCE") {
        if (name == "TOLERANCE") {
            auto s = parseNumber(text);
            if (!s || *s < 0) return "a number of 0 or more";
        } else if (!parseSeconds(text)) {
            return kSecondsExpected;
        }
    } else if (name == "true|false") {
        if (!parseBool(text)) return "true or false";
    } else if (name == "INT") {
        if (!parseInt32(text)) return "a 32-bit integer";
    } else if (name == "FLOAT") {
        auto f = parseNumber(text);
        if (!f || std::abs(*f) > 3.4028234663852886e38) return "a number";
    } else if (name == "KEYNAME") {
        if (!isKeyName(text)) return "a key as the window names it, such as Up, W, Space or Escape";
    } else if (name == "Type.field" || name == "Type.Operation") {
        std::size_t dot = text.find('.');
        // Refuses ".x", "Health" and "Health.", so there is text on both sides of the first dot.
        if (dot == 0 || dot == std::string::npos || dot + 1 == text.size())
            return std::string(name == "Type.field" ? "Type.field" : "Type.Operation") +
                   ", a component type and a name";
    }
    return std::nullopt;
}

ScenarioCommands::ScenarioCommands() {
    addPrefCommands(*this);
    addWaitCommands(*this);
    addObjectCommands(*this);
    addExpectCommands(*this);
    addInputCommands(*this);
}

ScenarioCommands ScenarioCommands::none() { return ScenarioCommands(Empty{}); }

void ScenarioCommands::registerCommand(std::string name, std::string usage,
                                       CommandHandler handler) {
    auto args = CommandUsage::parse(usage);
    assert(args.ok() && "a command's usage line does not parse");
    assert(!name.empty() && name.find_first_of(" \t\"#") == std::string::npos);
    // name is copied here because it is still needed as the key below. Registering a name again
    // replaces the earlier command.
    Command c{name, std::move(usage), args.ok() ? std::move(*args) : CommandUsage{},
              std::move(handler)};
    m_commands.insert_or_assign(std::move(name), std::move(c));
}

// The pointer leads into m_commands, so it must not outlive this object; null means the name is
// unknown.
const ScenarioCommands::Command* ScenarioCommands::find(std::string_view name) const {
    auto it = m_commands.find(name);
    return it == m_commands.end() ? nullptr : &it->second;
}

std::vector<std::string> ScenarioCommands::names() const {
    std::vector<std::string> out;
    for (const auto& [name, c] : m_commands) out.push_back(name);
    return out;
}

}  // namespace engine
