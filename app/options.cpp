/*
 * Parses the command line from a table that ties each option to the Options member it fills, and
 * prints the same table as the help text. parseOptions finds the row for each argument, settles
 * where its value comes from and lets apply store it, then checks the options that depend on each
 * other. The menu choices take two steps: parsing keeps them only as text, and checkChoices turns
 * them into numbers later, once the caller has the content's counts.
 */
#include "app/options.h"

#include <cmath>
#include <set>

#include "platform/scenario/value_text.h"

namespace game {

namespace {

// A row sets exactly one of the three member pointers, and that choice tells apply how to store
// the value. The value name is null just for the flag rows, which is how parseOptions knows
// whether to expect one.
struct OptionSpec {
    const char* name;
    const char* value;  // what the value stands for; null for a flag
    const char* help;
    bool Options::*flag = nullptr;
    std::string Options::*text = nullptr;
    std::optional<double> Options::*seconds = nullptr;
};

// The options that stand in for the menus' choices, with the range the content gives them.
struct ChoiceSpec {
    const char* name;
    std::string Options::*text;
    std::optional<int> Options::*value;
    int low;
    int ContentCounts::*count;  // the highest value is low + count - 1
};

// The texts here are the ones the matching kOptions rows fill, so a new choice needs a row in both
// tables.
const ChoiceSpec kChoices[] = {
    {"--level", &Options::levelText, &Options::level, 1, &ContentCounts::levels},
    {"--vehicle", &Options::vehicleText, &Options::vehicle, 1, &ContentCounts::vehicles},
    {"--mode", &Options::modeText, &Options::mode, 0, &ContentCounts::modes},
};

const OptionSpec kOptions[] = {
    {"--headless", nullptr,
     "run without a window, each frame 1/60 s of real time, as fast as the CPU allows",
     &Options::headless},
    {"--data-dir", "DIR",
     "saved progress folder (default $XDG_DATA_HOME/stunt-drive or ~/.local/share/stunt-drive)",
     nullptr, &Options::dataDir},
    {"--content-dir", "DIR",
     "content folder (default $STUNT_DRIVE_CONTENT_DIR, else found next to the binary)", nullptr,
     &Options::contentDir},
    {"--scene", "NAME", "start in this scene of the build list instead of its first", nullptr,
     &Options::scene},
    {"--seconds", "S", "stop after S seconds of the game's real-time clock", nullptr, nullptr,
     &Options::seconds},
    {"--scenario", "FILE", "run the scenario script FILE; the game stops when it ends", nullptr,
     &Options::scenario},
    {"--dump-prefs", nullptr,
     "at exit, print every saved key as one JSON object on one line of stdout",
     &Options::dumpPrefs},
    {"--log", "FILE", "append the log to FILE as well as to stderr", nullptr, &Options::logFile},
    {"--strict", nullptr, "exit with 3 when any hook ended on an empty reference or an error",
     &Options::strict},
    {"--level", "N",
     "start level N (from 1): saved as the chosen level, with --scene GamePlay implied", nullptr,
     &Options::levelText},
    {"--vehicle", "N", "drive vehicle N (from 1, garage order): saved as the chosen vehicle",
     nullptr, &Options::vehicleText},
    {"--mode", "N", "0 day or 1 night: saved as the chosen lighting mode", nullptr,
     &Options::modeText},
    {"--autopilot", nullptr, "the autopilot drives the player's vehicle", &Options::autopilot},
    {"--signed-out", nullptr,
     "start signed out of game services: every report fails, the views ask to sign in",
     &Options::signedOut},
    {"--screenshot", "FILE",
     "window only: save a PNG of the frame drawn at --at seconds, then exit", nullptr,
     &Options::screenshot},
    {"--at", "S", "when --screenshot takes its picture, in seconds of the game's real-time clock",
     nullptr, nullptr, &Options::at},
    {"--ads", "WORD",
     "the local ad network: fill (every load filled at once), nofill (every load fails), slow "
     "(answers after 5 s), fail-show (full-screen ads fail to show)",
     nullptr, &Options::ads},
    {"--returning-player", nullptr,
     "start as a player who accepted the terms before (saved \"GDPRShown\" = 1): no terms "
     "dialog",
     &Options::returningPlayer},
    {"--help", nullptr, "print this list and exit", &Options::help},
    {"--version", nullptr, "print the game's name and version and exit", &Options::version},
};

// The short form gives the --help row itself, so "-h --help" counts as an option given twice.
const OptionSpec* findOption(const std::string& name) {
    for (const OptionSpec& o : kOptions)
        if (name == o.name) return &o;
    if (name == "-h") return findOption("--help");
    return nullptr;
}

// Refuses an empty value for an option that takes one, so "--scene=" fails and an empty text after
// parsing means the option was not given.
engine::Status apply(Options& out, const OptionSpec& option, const std::string& value) {
    std::string name = option.name;
    if (option.flag) {
        out.*option.flag = true;
        return {};
    }
    if (value.empty()) return engine::Status::failure(name + " needs a non-empty " + option.value);
    if (option.text) {
        out.*option.text = value;
        return {};
    }
    auto s = engine::parseSeconds(value);
    if (!s)
        return engine::Status::failure(name + " " + value + ": expected " +
                                       engine::kSecondsExpected);
    out.*option.seconds = *s;
    return {};
}

}  // namespace

engine::Result<Options> parseOptions(const std::vector<std::string>& args) {
    using Fail = engine::Result<Options>;
    Options out;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign only: "--log=a=b" gives the option --log and the value
        // "a=b". The value is copied out before arg is cut down to the name.
        if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const OptionSpec* option = findOption(arg);
        if (!option) {
            if (!arg.starts_with("-")) return Fail::failure("unexpected argument \"" + arg + "\"");
            return Fail::failure("unknown option " + arg);
        }
        if (!seen.insert(option->name).second)
            return Fail::failure(std::string(option->name) + " is given twice");
        std::string value;
        if (option->value) {
            // A following word that starts with two dashes is taken as the next option, so "--log
            // --strict" lacks a value; such a value needs the equals form. A single dash passes,
            // so in "--seconds -1" the "-1" reaches parseSeconds.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                value = args[++i];
            } else {
                return Fail::failure(std::string(option->name) + " needs a value (" +
                                     option->value + ")");
            }
        } else if (inlineValue) {
            return Fail::failure(std::string(option->name) + " takes no value");
        }
        if (engine::Status s = apply(out, *option, value); !s) return Fail::failure(s.error());
    }
    // These wait until all arguments are read, as the options may come in any order.
    if (!out.screenshot.empty() && !out.at) return Fail::failure("--screenshot needs --at S");
    if (out.at && out.screenshot.empty()) return Fail::failure("--at is for --screenshot");
    if (!out.screenshot.empty() && out.headless)
        return Fail::failure("--screenshot needs the window (it cannot be used with --headless)");
    return out;
}

bool hasChoices(const Options& options) {
    for (const ChoiceSpec& c : kChoices)
        if (!(options.*c.text).empty()) return true;
    return false;
}

// Goes through the choices in table order and stops at the first bad one; those before it are
// already stored by then. A choice not given keeps its number as it was.
engine::Status checkChoices(Options& options, const ContentCounts& counts) {
    for (const ChoiceSpec& c : kChoices) {
        const std::string& text = options.*c.text;
        if (text.empty()) continue;
        // With 5 levels the range is 1 to 5; with 2 modes, counted from 0, it is 0 to 1. A count
        // of zero puts high below low, so every number is refused.
        const int high = c.low + counts.*c.count - 1;
        auto n = engine::parseNumber(text);
        // The floor test refuses fractions such as 1.5, and the range test comes before the cast,
        // so the number is known to fit an int.
        if (!n || *n != std::floor(*n) || *n < c.low || *n > high) {
            return engine::Status::failure(std::string(c.name) + " " + text +
                                           ": expected a whole number from " +
                                           std::to_string(c.low) + " to " + std::to_string(high));
        }
        options.*c.value = static_cast<int>(*n);
    }
    return {};
}

std::string usageText() {
    std::string out = "usage: game [options]\n";
    for (const OptionSpec& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads short names so the help starts in one column: "  --headless" is 12 characters and
        // gets 10 spaces. The size test matters because resize would cut a longer one.
        if (left.size() < 22) left.resize(22, ' ');
        out += left + " " + o.help + "\n";
    }
    out +=
        "exit codes: 0 done, 1 a scenario expectation failed, 2 bad options, content or store,\n"
        "            3 (with --strict) a hook ended on an empty reference or an error\n";
    return out;
}

}  // namespace game
