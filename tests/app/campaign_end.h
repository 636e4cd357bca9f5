#pragma once

#include <string>

#include "game_process.h"

namespace game::test {

// What the whole campaign must come to, however the player pressed the buttons: the ten
// levels' earnings printed by the script (`print .../Earning Text.text` at each result) and
// the two achievements' 1000 each, less vehicle 2's price, are the cash `--dump-prefs` shows;
// the leaderboard in `dataDir` holds one score per level.
void expectCampaignEnd(const Finished& run, const std::string& dataDir);

}  // namespace game::test
