/*
 * Turns script text into command lines with their arguments split and checked, or into one error
 * for the first thing that is wrong. loadScenarioFile() reads a bounded amount of a file and hands
 * it to parseScenario(), which cuts it into lines and looks up each command. readArguments() then
 * follows the command's usage, argument by argument, to decide whether the LineCursor yields one
 * word or the rest of the line. No handler is called here, so a script is accepted or refused
 * before its first command runs.
 */
#include "platform/scenario/scenario_script.h"

#include <filesystem>
#include <fstream>

#include "platform/scenario/scenario_commands.h"

namespace engine {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Walks one line word by word; the caller decides where the rest of the line is one argument.
class LineCursor {
  public:
    explicit LineCursor(std::string_view line) : m_line(line) {}

    // Moves past blanks as it looks, so after a false answer the cursor stands on the first
    // character of the next argument.
    bool atEnd() {
        skipBlanks();
        return m_pos >= m_line.size();
    }

    // A quote counts only at the start of a word: a"b c" gives the word a"b with its quote kept.
    // At the end of the line this returns an empty string, not a failure, so callers ask atEnd()
    // first.
    Result<std::string> word() {
        skipBlanks();
        if (m_pos < m_line.size() && m_line[m_pos] == '"') return quoted();
        std::size_t start = m_pos;
        while (m_pos < m_line.size() && !isBlank(m_line[m_pos])) ++m_pos;
        return std::string(m_line.substr(start, m_pos - start));
    }

    // The rest of the line without surrounding blanks; a single quoted argument loses its
    // quotes, anything else is kept as written.
    std::string rest() {
        skipBlanks();
        std::string_view text = m_line.substr(m_pos);
        while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
        m_pos = m_line.size();
        if (!text.empty() && text.front() == '"') {
            // A second cursor tries the trimmed rest as one quoted argument, and the result counts
            // only when nothing follows it. "a b" becomes a b, while "a" and "b" stays whole with
            // its quotes. Bad quoting is no error here; the text is then kept as written.
            LineCursor inner(text);
            auto unquoted = inner.quoted();
            if (unquoted && inner.atEnd()) return *unquoted;
        }
        return std::string(text);
    }

  private:
    void skipBlanks() {
        while (m_pos < m_line.size() && isBlank(m_line[m_pos])) ++m_pos;
    }

    // Must be called with the cursor on the opening quote. On success the cursor stands just past
    // the closing one, at a blank or the end of the line; "ab"c is refused instead of being split
    // in two.
    Result<std::string> quoted() {
        std::string out;
        ++m_pos;  // the opening quote
        while (m_pos < m_line.size()) {
            char c = m_line[m_pos++];
            if (c == '"') {
                if (m_pos < m_line.size() && !isBlank(m_line[m_pos]))
                    return Result<std::string>::failure("a closing quote must end its argument");
                return out;
            }
            // The escaped character is taken here and appended below without passing the quote
            // test, so \" does not close the argument. A backslash before anything else stays: \n
            // is kept as two characters.
            if (c == '\\' && m_pos < m_line.size() &&
                (m_line[m_pos] == '"' || m_line[m_pos] == '\\')) {
                c = m_line[m_pos++];
            }
            out += c;
        }
        return Result<std::string>::failure("a quote is not closed");
    }

    // A view, not a copy: the text must outlive the cursor.
    std::string_view m_line;
    std::size_t m_pos = 0;
};

std::string usageOf(const ScenarioCommands::Command& c) {
    return "(usage: " + c.name + (c.usage.empty() ? "" : " " + c.usage) + ")";
}

// The arguments of one command line, checked against the command's usage.
Result<std::vector<std::string>> readArguments(LineCursor& cursor,
                                               const ScenarioCommands::Command& cmd) {
    using Shape = CommandUsage::Shape;
    using Fail = Result<std::vector<std::string>>;
    std::vector<std::string> args;
    for (const CommandUsage::Arg& arg : cmd.args.args) {
        // An argument written as "" is not the end of the line, so it counts as given and reaches
        // checkArgument() as an empty string.
        if (cursor.atEnd()) {
            // A missing optional argument adds no entry, so handlers must look at args.size().
            // With the usage "VALUE [TOLERANCE]" and the text "5", args holds one element.
            if (arg.shape == Shape::Optional) break;
            return Fail::failure(cmd.name + ": missing " + arg.name + " " + usageOf(cmd));
        }
        std::string value;
        if (arg.shape == Shape::Rest) {
            value = cursor.rest();
        } else {
            auto word = cursor.word();
            if (!word) return Fail::failure(cmd.name + ": " + word.error());
            value = std::move(*word);
        }
        if (auto expected = checkArgument(arg.name, value)) {
            return Fail::failure(cmd.name + ": " + arg.name + " = \"" + value + "\", expected " +
                                 *expected);
        }
        args.push_back(std::move(value));
    }
    // A Rest argument has used up the line, so this can only catch extra words after a usage
    // without one.
    if (!cursor.atEnd()) return Fail::failure(cmd.name + ": too many arguments " + usageOf(cmd));
    return args;
}

}  // namespace

Result<ScenarioScript> parseScenario(std::string_view text, const std::string& fileName,
                                     const ScenarioCommands& commands) {
    ScenarioScript script;
    script.file = fileName;
    // Editors may start a UTF-8 file with a byte-order mark; scene files skip it too.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    // The test on number lets empty text through once, as a single blank line, which gives a
    // script without lines. A final newline leaves text empty and adds no further line.
    while (!text.empty() || number == 0) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // isBlank() does not know '\r', so with Windows line endings it would otherwise stick to
        // the last argument.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto fail = [&](const std::string& what) {
            return Result<ScenarioScript>::failure(fileName + ":" + std::to_string(number) + ": " +
                                                   what);
        };
        if (line.size() > kMaxScenarioLine)
            return fail("the line is longer than " + std::to_string(kMaxScenarioLine) + " bytes");

        LineCursor cursor(line);
        if (cursor.atEnd()) continue;
        // Tests the raw line, so '#' starts a comment only as its first non-blank character; a
        // later "#Door" is an ordinary argument. atEnd() was false, so there is a non-blank
        // character and first is a valid index.
        std::size_t first = line.find_first_not_of(" \t");
        if (line[first] == '#') continue;

        auto name = cursor.word();
        if (!name) return fail(name.error());
        const ScenarioCommands::Command* cmd = commands.find(*name);
        if (!cmd) return fail("unknown command \"" + *name + "\"");
        auto args = readArguments(cursor, *cmd);
        if (!args) return fail(args.error());
        script.lines.push_back({number, *name, std::move(*args)});
    }
    return script;
}

Result<ScenarioScript> loadScenarioFile(const std::string& path, const ScenarioCommands& commands) {
    using Fail = Result<ScenarioScript>;
    std::error_code ec;
    // Tested before opening because some platforms let a folder be opened as a stream. With ec the
    // call does not throw, and a path that does not exist is left to the open check below.
    if (std::filesystem::is_directory(path, ec))
        return Fail::failure(path + ": the scenario file is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail::failure(path + ": the scenario file cannot be read");
    // Read no more than a script may hold, so that an endless file (/dev/zero) ends here.
    std::string text(kMaxScenarioBytes + 1, '\0');
    // A file shorter than the buffer puts the stream in a failed state, so gcount() and not the
    // stream tells how much arrived. The one extra byte separates a full script from one that is
    // too long: 1048576 bytes pass, 1048577 do not.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScenarioBytes)
        return Fail::failure(path + ": the scenario file is longer than " +
                             std::to_string(kMaxScenarioBytes) + " bytes");
    return parseScenario(text, path, commands);
}

}  // namespace engine
