/*
 * Checks the leaderboard text line by line: ranked rows with grouped digits and dates, then a
 * closing summary, or one sentence when there are no scores.
 */
#include "platform/services/services_views.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ServicesViews, LeaderboardRanksTheBestTenAndMarksThePlayersBest) {
    std::vector<ServicesRecords::Score> best;
    // Noon UTC on 24 December 2026; the tenth score is 1234567 - 9 * 1000 = 1225567.
    for (int i = 0; i < 10; ++i) best.push_back({1234567 - i * 1000, 1798113600});
    best.push_back({-2147483648LL, 0});  // a wrapped score still prints whole
    const std::string text = leaderboardText(best, 42);
    EXPECT_EQ(text.substr(0, text.find('\n')), "1.   1,234,567   24 Dec 2026   \u00ab YOU");
    // The newline straight after the date proves this row carries no player marker.
    EXPECT_NE(text.find("\n10.   1,225,567   24 Dec 2026\n"), std::string::npos);
    EXPECT_NE(text.find("11.   -2,147,483,648   01 Jan 1970"), std::string::npos);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "Your best: 1,234,567 \u00b7 rank 1 of 42 scores");
    EXPECT_EQ(leaderboardText({{7, 0}}, 1).substr(leaderboardText({{7, 0}}, 1).rfind('\n') + 1),
              "Your best: 7 \u00b7 rank 1 of 1 score");
    EXPECT_EQ(leaderboardText({}, 0), "No scores yet. Finish a level to set one.");
}

}  // namespace
}  // namespace engine
