/*
 * Builds the numbered progress keys, converts outcomes to and from their stored text, and writes a
 * drive's result to the prefs. DriveOutcome wraps storeOutcome so that one drive writes its result
 * once.
 */
#include "game/level/saved_progress.h"

#include <array>
#include <utility>

#include "platform/store/prefs.h"

namespace game {

namespace {

// Both conversions use this one table, so they stay inverse. These texts are what lands in the
// store: after a change here, an outcome saved under the old text parses as none.
constexpr std::array<std::pair<Outcome, std::string_view>, 4> kOutcomeTexts{{
    {Outcome::LevelComplete, "LevelComplete"},
    {Outcome::Crash, "Crash"},
    {Outcome::TimeUp, "TimeUp"},
    {Outcome::LevelSkipped, "LevelSkipped"},
}};

}  // namespace

std::string saved::vehicleOwnedKey(int vehicle) { return "Vehicle" + std::to_string(vehicle); }
std::string saved::finishedKey(int level) { return "Finished" + std::to_string(level); }
std::string saved::bestTimeKey(int level) { return "BestTime" + std::to_string(level); }
std::string saved::bestCoinsKey(int level) { return "BestCoins" + std::to_string(level); }

std::string_view outcomeText(Outcome outcome) {
    for (const auto& [o, text] : kOutcomeTexts)
        if (o == outcome) return text;
    return {};
}

std::optional<Outcome> parseOutcome(std::string_view text) {
    for (const auto& [o, t] : kOutcomeTexts)
        if (t == text) return o;
    return std::nullopt;
}

void storeOutcome(engine::Prefs& prefs, Outcome outcome, std::int32_t earning, std::int32_t time,
                  DriveKind kind) {
    prefs.setInt(saved::kEarning, earning);
    prefs.setInt(saved::kTime, time);
    prefs.setInt(saved::kFreeDrive, kind == DriveKind::FreeDrive ? 1 : 0);
    prefs.setString(saved::kGameOver, outcomeText(outcome));
}

bool DriveOutcome::store(engine::Prefs& prefs, Outcome outcome, std::int32_t earning,
                         std::int32_t time) {
    if (m_stored) return false;
    m_stored = outcome;
    // Without a kind this records a level drive, which also sets "FreeDrive" back to 0 after a
    // free drive.
    storeOutcome(prefs, outcome, earning, time);
    return true;
}

}  // namespace game
