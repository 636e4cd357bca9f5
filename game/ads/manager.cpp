/*
 * Exposes the component's operations by name and passes the two view requests on to the game
 * services through callGameServices.
 */
#include "game/ads/manager.h"

#include "game/ads/game_service_calls.h"

namespace game {

void Manager::describe(engine::ComponentTable<Manager>& t) {
    // Content binds to these strings, so their odd spellings must stay as they are.
    t.operation("ShowAchievement", &Manager::ShowAchievement);
    t.operation("ShowLeaderBoard", &Manager::ShowLeaderBoard);
    t.operation("unlockachievment", &Manager::unlockachievment);
    t.operation("unlockachievment1", &Manager::unlockachievment1);
    t.operation("unlockachievment2", &Manager::unlockachievment2);
    t.operation("PostScore", &Manager::PostScore);
}

void Manager::ShowAchievement() {
    log().write("Achievements");
    // The ids go unused because the achievements view is opened as a whole.
    callGameServices(
        *this, [](engine::GameServices& s, const GameServiceIds&) { s.showAchievementsView(); });
}

void Manager::ShowLeaderBoard() {
    callGameServices(
        *this, [](engine::GameServices& s, const GameServiceIds&) { s.showLeaderboardView(); });
}

}  // namespace game
