#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/content_counts.h"
#include "platform/core/result.h"

namespace game {

// The `game` binary's command line. Parsed strictly: an unknown option, a missing or malformed
// value or an option given twice is an error that names it.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;     // empty: $XDG_DATA_HOME/stunt-drive or ~/.local/share/stunt-drive
    std::string contentDir;  // empty: $STUNT_DRIVE_CONTENT_DIR, else found next to the binary
    std::string scene;       // empty: the first scene of the build list
    std::optional<double> seconds;  // of the run's real-time clock; none: no limit
    std::string scenario;
    bool dumpPrefs = false;
    std::string logFile;
    bool strict = false;
    // A level straight from the command line: written to saved progress before the first scene
    // starts, as the menus would. As given ("" when not), then checked by checkChoices against
    // what the content holds: levels and vehicles from 1, mode 0 day or 1 night.
    std::string levelText, vehicleText, modeText;
    std::optional<int> level;
    std::optional<int> vehicle;
    std::optional<int> mode;
    bool autopilot = false;  // the autopilot drives the player's vehicle
    bool signedOut = false;  // signed out of game services from the start
    std::string screenshot;  // window only: a PNG of the frame drawn at --at seconds, then exit
    std::optional<double> at;
    std::string ads;  // one word for the local ad network: fill, nofill, slow, fail-show
    bool returningPlayer = false;  // start as a player who has accepted the terms before
};

// `args` without the program name.
engine::Result<Options> parseOptions(const std::vector<std::string>& args);

// Whether --level, --vehicle or --mode was given: those need the content's counts.
bool hasChoices(const Options& options);
// Fills level, vehicle and mode from their texts, each a whole number in the content's range;
// the message names the option, the value and the range.
engine::Status checkChoices(Options& options, const ContentCounts& counts);

// What --help prints: one line per option.
std::string usageText();

}  // namespace game
