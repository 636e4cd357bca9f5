/*
 * Checks a finished campaign run twice over: the earnings it printed must add up to the cash it
 * dumped, and the services records in its data directory must hold one score per level.
 */
#include "campaign_end.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/core/log.h"
#include "platform/services/services_records.h"

namespace game::test {

void expectCampaignEnd(const Finished& run, const std::string& dataDir) {
    std::regex earned(R"(Text\.text = \s*\$ (\d+))");
    int earnings = 0, levels = 0;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), earned);
         it != std::sregex_iterator(); ++it) {
        earnings += std::stoi((*it)[1]);
        ++levels;
    }
    EXPECT_EQ(levels, 10) << run.out;
    std::smatch cash;
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(std::regex_search(run.out, cash, std::regex(R"("TotalEarning":(\d+))"))) << run.out;
    // Printed earnings of 5000 would call for 5000 + 2000 - 1250 = 5750 in the dump.
    EXPECT_EQ(std::stoi(cash[1]), earnings + 2 * 1000 - 1250) << run.out;

    engine::Log log;
    log.setEchoToStderr(false);
    auto records =
        engine::ServicesRecords::open(dataDir + "/" + engine::kGameServicesFileName, log);
    ASSERT_TRUE(records) << records.error();
    auto scores = records->scoreCount("local.leaderboard.score");
    ASSERT_TRUE(scores) << scores.error();
    EXPECT_EQ(*scores, 10) << "one score per finished level";
}

}  // namespace game::test
