/*
 * Turns records already read into the plain text of the two views, without touching the database.
 * Achievement states are matched to the catalogue by position, and scores are ranked in the order
 * given, so the caller's ordering decides what is shown.
 */
#include "platform/services/services_views.h"

#include <ctime>

namespace engine {

namespace {

// 1340 as "1,340", -5 as "-5".
std::string grouped(std::int64_t value) {
    // Negating in unsigned arithmetic also works for the smallest int64, whose positive
    // counterpart does not fit the signed type.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace

std::string serviceDate(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%d %b %Y", &utc);
    return text;
}

std::string achievementsText(const GameServicesCatalog& catalog,
                             const std::vector<ServicesRecords::Achievement>& states) {
    std::string out;
    for (std::size_t i = 0; i < catalog.achievements.size(); ++i) {
        const auto& a = catalog.achievements[i];
        // A states list shorter than the catalogue shows the remaining achievements as locked with
        // no progress.
        const ServicesRecords::Achievement state =
            i < states.size() ? states[i] : ServicesRecords::Achievement{};
        if (!out.empty()) out += "\n\n";
        out += a.name + ": ";
        if (state.unlockedAt) {
            out += "UNLOCKED " + serviceDate(*state.unlockedAt);
        } else {
            out += "locked";
            // The cast drops the fraction, so 99.9 reads as 99% and is not rounded up to 100%
            // while still locked.
            if (state.percent > 0)
                out += " (" + std::to_string(static_cast<int>(state.percent)) + "%)";
        }
        out += "\n" + a.description;
    }
    return out;
}

std::string leaderboardText(const std::vector<ServicesRecords::Score>& best, std::int64_t count) {
    if (best.empty()) return "No scores yet. Finish a level to set one.";
    std::string out;
    for (std::size_t i = 0; i < best.size(); ++i) {
        out += std::to_string(i + 1) + ".   " + grouped(best[i].score) + "   " +
               serviceDate(best[i].reportedAt);
        // Every score here is this player's, so the best one is the first.
        if (i == 0) out += "   \u00ab YOU";
        out += "\n";
    }
    // The early return above guarantees front() exists. The count is passed separately because the
    // list may hold only the top scores.
    out += "\nYour best: " + grouped(best.front().score) + " \u00b7 rank 1 of " +
           std::to_string(count) + (count == 1 ? " score" : " scores");
    return out;
}

}  // namespace engine
