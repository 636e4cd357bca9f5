/*
 * Answers the game's progress and score reports from stored records and shows those records in an
 * overlay of the UI system. A report is decided and noted in m_reports during the call, but its
 * completion waits in m_pending until beforeUpdate() runs in a later frame. The overlay holds
 * content built when it was opened, so reports and sign-in changes rebuild it through show().
 * Being signed out blocks reports and replaces the content of both views with a notice.
 */
#include "platform/services/local_game_services.h"

#include <chrono>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/services/services_views.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

LocalGameServices::LocalGameServices(Engine& engine, GameServicesCatalog catalog,
                                     ServicesRecords records, Clock clock)
    : m_engine(engine),
      m_catalog(std::move(catalog)),
      m_records(std::move(records)),
      m_clock(clock ? std::move(clock) : Clock(systemSeconds)) {
    m_engine.addSystem(*this);
    m_engine.provide<GameServices>(this);
    m_engine.provide<LocalGameServices>(this);
}

LocalGameServices::~LocalGameServices() {
    // Each service is withdrawn only while it is still this object; one that was provided in its
    // place stays.
    if (m_engine.service<GameServices>() == this) m_engine.provide<GameServices>(nullptr);
    if (m_engine.service<LocalGameServices>() == this) m_engine.provide<LocalGameServices>(nullptr);
}

bool LocalGameServices::knownAchievement(std::string_view id) const {
    for (const auto& a : m_catalog.achievements)
        if (a.id == id) return true;
    return false;
}

bool LocalGameServices::knownLeaderboard(std::string_view id) const {
    for (const auto& l : m_catalog.leaderboards)
        if (l.id == id) return true;
    return false;
}

void LocalGameServices::queue(Completion done, bool success) {
    // An empty completion is dropped here because beforeUpdate() calls what it finds without a
    // test, and calling an empty std::function throws. The frame number stored with it decides
    // when it is due.
    if (done) m_pending.push_back({std::move(done), success, m_engine.time().frameCount});
}

void LocalGameServices::reportProgress(std::string_view achievementId, double percent,
                                       Completion done) {
    bool accepted = false;
    // The checks run in this order, so while signed out even an unknown identifier is logged as
    // signed out. The records are touched only when both checks pass.
    if (!m_signedIn) {
        m_engine.log().write("Game services: signed out; progress on " +
                             std::string(achievementId) + " not reported");
    } else if (!knownAchievement(achievementId)) {
        m_engine.log().write("Game services: no achievement " + std::string(achievementId));
    } else if (auto raised = m_records.raiseProgress(achievementId, percent, m_clock()); !raised) {
        m_engine.log().write("Game services: cannot store progress on " +
                             std::string(achievementId) + ": " + raised.error());
    } else {
        // The result has two layers: a failure means that storing went wrong, while a stored false
        // means that the progress did not rise. The second case is refused without a log line.
        accepted = *raised;
    }
    // Refused reports are noted too, with accepted telling them apart.
    m_reports.push_back({Report::Kind::Progress, std::string(achievementId), percent, 0, accepted});
    queue(std::move(done), accepted);
    // Rebuilds the overlay when it is showing this kind of data, so that an open view does not
    // keep old progress.
    if (m_view && m_shown == View::Achievements) show(m_shown);
}

void LocalGameServices::reportScore(std::int64_t score, std::string_view leaderboardId,
                                    Completion done) {
    bool accepted = false;
    if (!m_signedIn) {
        m_engine.log().write("Game services: signed out; score " + std::to_string(score) +
                             " not reported");
    } else if (!knownLeaderboard(leaderboardId)) {
        m_engine.log().write("Game services: no leaderboard " + std::string(leaderboardId));
    } else if (Status added = m_records.addScore(leaderboardId, score, m_clock()); !added) {
        m_engine.log().write("Game services: cannot store score " + std::to_string(score) + ": " +
                             added.error());
    } else {
        // Storing is enough: unlike progress, a score need not beat an earlier one to be accepted.
        accepted = true;
    }
    m_reports.push_back({Report::Kind::Score, std::string(leaderboardId), 0, score, accepted});
    queue(std::move(done), accepted);
    if (m_view && m_shown == View::Leaderboard) show(m_shown);
}

void LocalGameServices::setSignedIn(bool signedIn) {
    m_signedIn = signedIn;
    // Swaps an open view between the sign-in notice and the records.
    if (m_view) show(m_shown);
}

void LocalGameServices::showAchievementsView() { show(View::Achievements); }
void LocalGameServices::showLeaderboardView() { show(View::Leaderboard); }

OverlayContent LocalGameServices::contentOf(View view) {
    OverlayContent c;
    c.title = view == View::Achievements ? "ACHIEVEMENTS" : "LEADERBOARD";
    c.background.a = 1;  // the facility's own screen: the game's panels must not show through
    c.buttons.push_back({"", [this] { closeView(); }, true, true});
    if (!m_signedIn) {
        c.text = kSignInNotice;
        // Pressing this reaches show() through setSignedIn(), which closes the overlay the button
        // belongs to and opens a new one with the records.
        c.buttons.push_back({"SIGN IN", [this] { setSignedIn(true); }});
        return c;
    }
    if (view == View::Achievements) {
        std::vector<ServicesRecords::Achievement> states;
        for (const auto& a : m_catalog.achievements) {
            auto state = m_records.achievement(a.id);
            // A record that cannot be read gets a default entry instead of being skipped, so
            // states keeps the length and order of the catalog and each state stays beside its
            // achievement.
            states.push_back(state ? *state : ServicesRecords::Achievement{});
        }
        c.text = achievementsText(m_catalog, states);
    } else if (m_catalog.leaderboards.empty()) {
        c.text = "No leaderboard.";
    } else {
        // Only the first leaderboard of the catalog is shown, though reportScore() accepts scores
        // for the others as well.
        const auto& board = m_catalog.leaderboards.front();
        c.title = "LEADERBOARD: " + board.name;
        auto best = m_records.best(board.id, 10);
        auto count = m_records.scoreCount(board.id);
        // Both results are opened only when both reads succeeded; a single failed read shows the
        // notice instead.
        c.text = best && count ? leaderboardText(*best, *count) : "The scores cannot be read.";
    }
    return c;
}

void LocalGameServices::show(View view) {
    auto* ui = m_engine.service<UiSystem>();
    if (!ui) return;  // nothing to draw on: the game goes on as it was
    // Closing the old overlay first keeps it to one at a time, also when a view is merely
    // refreshed.
    if (m_view) ui->closeOverlay(*m_view);
    m_shown = view;
    m_view = ui->showOverlay(contentOf(view));
}

void LocalGameServices::closeView() {
    if (!m_view) return;
    // The handle is forgotten below even when the UI service is already gone.
    if (auto* ui = m_engine.service<UiSystem>()) ui->closeOverlay(*m_view);
    m_view.reset();
}

void LocalGameServices::beforeUpdate() {
    if (m_view) {
        auto* ui = m_engine.service<UiSystem>();
        const Input* input = m_engine.service<Input>();
        // The overlay can disappear without closeView(). Dropping the handle then matters, because
        // the reports take m_view to mean an open view and would bring the closed one back.
        if (!ui || !ui->overlayShown(*m_view)) {
            m_view.reset();
        } else if (input && input->keyPressed("Escape")) {
            closeView();
        }
    }
    if (m_pending.empty()) return;
    // A completion may report again; what it queues waits for a later frame in its turn.
    std::vector<Pending> due;
    const std::uint64_t now = m_engine.time().frameCount;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // Strictly earlier frames only: a completion queued in frame 7 is held while the count is
        // 7 and runs at the first update with 8 or more. Both loops go front to back, so
        // completions run in the order they were queued.
        if (it->frame < now) {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // Runs only after the due entries have left m_pending: a completion that reports again appends
    // to that vector, which would invalidate an iterator still walking it.
    for (Pending& p : due) p.done(p.success);
}

}  // namespace engine
