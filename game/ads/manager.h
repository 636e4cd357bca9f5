#pragma once

#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace game {

// The buttons that open the game-services facility's own views of the achievements and the
// leaderboard. The other operations are bound in the content and do nothing.
class Manager : public engine::Component {
  public:
    static void describe(engine::ComponentTable<Manager>& t);

    void ShowAchievement();
    void ShowLeaderBoard();
    void unlockachievment() {}
    void unlockachievment1() {}
    void unlockachievment2() {}
    void PostScore() {}
};

}  // namespace game
