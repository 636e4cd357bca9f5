#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/system.h"
#include "platform/services/game_services.h"
#include "platform/services/services_records.h"
#include "platform/ui/overlay.h"

namespace engine {

class Engine;

// The game-services facility of this machine: reports go to durable records in the data
// folder, the views are overlays over the game, closed by their button or Escape (the back
// key). Completions wait in a queue and run at the start of the next frame's updates, on the
// main thread.
class LocalGameServices final : public System, public GameServices {
  public:
    using Clock = std::function<std::int64_t()>;  // seconds since 1970, UTC

    // What was asked of the facility in this run, in order (the scenario checks read it).
    struct Report {
        enum class Kind { Progress, Score };
        Kind kind;
        std::string id;
        double percent = 0;
        std::int64_t score = 0;
        bool accepted = false;
    };

    // Registers itself with the engine (as a system and as the GameServices service); it must
    // outlive the engine's frames.
    LocalGameServices(Engine& engine, GameServicesCatalog catalog, ServicesRecords records,
                      Clock clock = {});
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void showAchievementsView() override;
    void showLeaderboardView() override;
    void reportProgress(std::string_view achievementId, double percent, Completion done) override;
    void reportScore(std::int64_t score, std::string_view leaderboardId, Completion done) override;

    // Signed out, every report fails and the views ask the player to sign in.
    void setSignedIn(bool signedIn);
    bool signedIn() const { return m_signedIn; }

    const GameServicesCatalog& catalog() const { return m_catalog; }
    ServicesRecords& records() { return m_records; }
    const std::vector<Report>& reports() const { return m_reports; }
    // The view on screen, if any.
    std::optional<OverlayId> view() const { return m_view; }
    void closeView();

    void beforeUpdate() override;

  private:
    enum class View { Achievements, Leaderboard };
    void queue(Completion done, bool success);
    void show(View view);
    OverlayContent contentOf(View view);
    bool knownAchievement(std::string_view id) const;
    bool knownLeaderboard(std::string_view id) const;

    struct Pending {
        Completion done;
        bool success;
        std::uint64_t frame;  // the frame of the call; runs in a later one
    };

    Engine& m_engine;
    GameServicesCatalog m_catalog;
    ServicesRecords m_records;
    Clock m_clock;
    bool m_signedIn = true;
    std::vector<Pending> m_pending;
    std::vector<Report> m_reports;
    std::optional<OverlayId> m_view;
    View m_shown = View::Achievements;
};

}  // namespace engine
