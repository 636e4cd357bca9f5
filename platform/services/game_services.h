#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the facility knows of the game: the achievements and leaderboards it was set up with,
// by the identifiers it issued for them.
struct GameServicesCatalog {
    struct Achievement {
        std::string id;
        std::string name;
        std::string description;
    };
    struct Leaderboard {
        std::string id;
        std::string name;
    };
    std::vector<Achievement> achievements;
    std::vector<Leaderboard> leaderboards;
};

// The game-services facility as the game calls it: its two views and its two reports. Every
// completion runs once, on the main thread, in a later frame than the call — never inside it —
// so a caller may report and then go on setting itself up before it hears back.
//
// A progress report is accepted (success true) only when it changes what is stored: the
// achievement's progress rises, which at 100 percent unlocks it. A repeated report of an
// unlocked achievement is answered false, so a reward paid on success is paid once per
// achievement, not once per report. A score report is accepted when it is stored; every score
// is kept with its time. While signed out every report is answered false and stores nothing.
class GameServices {
  public:
    using Completion = std::function<void(bool success)>;

    virtual void showAchievementsView() = 0;
    virtual void showLeaderboardView() = 0;
    // `percent` 100 unlocks the achievement.
    virtual void reportProgress(std::string_view achievementId, double percent,
                                Completion done) = 0;
    virtual void reportScore(std::int64_t score, std::string_view leaderboardId,
                             Completion done) = 0;

  protected:
    ~GameServices() = default;
};

}  // namespace engine
