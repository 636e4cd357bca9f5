// The facility as the game meets it: when completions run, what a report is answered, what the
// views show and how they close.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/services/local_game_services.h"
#include "platform/services/services_views.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// The order here matters to the views: the achievements view lists First Finish before Every Level
// Driven.
GameServicesCatalog catalog() {
    return {{{"ach.first", "First Finish", "Complete level 1."},
             {"ach.all", "Every Level Driven", "Complete level 10."}},
            {{"board.score", "Top Drivers"}}};
}

constexpr std::int64_t kNoon = 1798113600;  // 24 Dec 2026, 12:00 UTC

// Real services over in-memory records, with a clock the tests can move. Each test gets a fresh
// fixture, so no records carry over, and it starts signed in: reports are accepted without a call
// to setSignedIn.
struct Facility : test::CoreFixture {
    Input input;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<LocalGameServices> services;
    // Read through the lambda given to the services, so adding to it changes the time of later
    // reports but not of those already stored.
    std::int64_t now = kNoon;
    std::vector<std::string> heard;  // completions in the order they ran

    Facility() {
        makeEngine();
        // The engine gets the address of a member, so it does not own this Input.
        engine->provide<Input>(&input);
        ui = std::make_unique<UiSystem>(*engine, input);
        auto records = ServicesRecords::inMemory();
        EXPECT_TRUE(records.ok()) << records.error();
        // The records move into the services. Tests read them back through services->records().
        services = std::make_unique<LocalGameServices>(*engine, catalog(), std::move(*records),
                                                       [this] { return now; });
    }

    // Captures what by value, because the completion runs in a later frame, when the caller's
    // string is gone.
    GameServices::Completion note(const std::string& what) {
        return [this, what](bool ok) { heard.push_back(what + (ok ? " true" : " false")); };
    }
    // One step of the main loop. Pending completions run inside engine->frame, so a test sees
    // nothing in heard until it calls this.
    void frame() {
        input.beginFrame();
        engine->frame(1.0 / 60);
    }
    // Looks the view up anew on each call and gives null when none is open. Call it again after
    // anything that may close or redraw the view instead of keeping the old pointer.
    const OverlayContent* shownView() {
        auto id = services->view();
        return id ? ui->overlay(*id) : nullptr;
    }
};

TEST_F(Facility, CompletionsRunOnceOnALaterFrameNeverInsideTheCall) {
    services->reportProgress("ach.first", 100, note("first"));
    services->reportScore(1340, "board.score", note("score"));
    EXPECT_TRUE(heard.empty()) << "nothing runs inside the call";

    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"first true", "score true"})) << "in call order";

    // A report from inside a completion waits for a frame of its own.
    services->reportProgress("ach.all", 100, [this](bool ok) {
        // Noted before the nested report. If that report's completion ran in the same frame,
        // "again false" would be last in heard and the check after this frame would fail.
        heard.push_back(std::string("all ") + (ok ? "true" : "false"));
        services->reportProgress("ach.all", 100, note("again"));
    });
    frame();
    EXPECT_EQ(heard.back(), "all true");
    frame();
    // False because ach.all already stands at 100, so reporting 100 again raises nothing.
    EXPECT_EQ(heard.back(), "again false");
    const std::size_t count = heard.size();
    frame();
    frame();
    EXPECT_EQ(heard.size(), count) << "each completion runs once";
}

// The steps share one set of records, so their order matters: 50 is stored first, which is why 20
// is then refused, and 250 is cut to 100, which equals what is stored by then.
TEST_F(Facility, ProgressIsAcceptedOnlyWhenItChangesWhatIsStored) {
    struct Step {
        const char* what;
        bool signedIn;
        const char* id;
        double percent;
        bool accepted;
        bool unlockedAfter;  // of ach.first
    };
    // One player's history, in order.
    const Step steps[] = {
        {"signed out: refused, nothing stored", false, "ach.first", 100, false, false},
        {"an identifier the facility never issued", true, "ach.unknown", 100, false, false},
        {"half way: progress rises, still locked", true, "ach.first", 50, true, false},
        {"less than stored: nothing changes", true, "ach.first", 20, false, false},
        {"not a number", true, "ach.first", std::nan(""), false, false},
        {"the first unlock", true, "ach.first", 100, true, true},
        // the mended loop: a result screen that pays on success pays once
        {"an unlocked achievement reported again", true, "ach.first", 100, false, true},
        {"past 100 counts as 100", true, "ach.first", 250, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        services->setSignedIn(s.signedIn);
        // Emptied for each step, so the comparison below also proves that exactly one completion
        // ran.
        heard.clear();
        services->reportProgress(s.id, s.percent, note("p"));
        frame();
        EXPECT_EQ(heard, std::vector<std::string>{s.accepted ? "p true" : "p false"});
        // Refused reports are listed too, with the newest at the back.
        EXPECT_EQ(services->reports().back().accepted, s.accepted);
        // Looks at ach.first even when the step reported another identifier, so an unknown one
        // must leave it locked.
        auto state = services->records().achievement("ach.first");
        ASSERT_TRUE(state.ok());
        EXPECT_EQ(state->unlockedAt.has_value(), s.unlockedAfter);
    }
    EXPECT_EQ(services->records().achievement("ach.first")->unlockedAt, kNoon)
        << "the time of the first unlock stays";
}

TEST_F(Facility, EveryAcceptedScoreIsKeptWithItsTime) {
    services->reportScore(670, "board.score", {});
    // No frame runs until all reports are made, so the differing times checked below show that a
    // score is stamped inside the call, not when its completion runs.
    now += 60;
    services->reportScore(1340, "board.score", {});
    now += 60;
    services->reportScore(670, "board.score", {});
    // The accepted scores above pass an empty completion, so heard holds only the two refusals.
    services->reportScore(5, "board.unknown", note("unknown"));
    services->setSignedIn(false);
    services->reportScore(99999, "board.score", note("signed out"));
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"unknown false", "signed out false"}));
    // Asks for up to ten and gets three: 1340, then 670 at noon, then 670 two minutes later.
    // Neither refused score was stored.
    auto best = services->records().best("board.score", 10);
    ASSERT_TRUE(best.ok());
    ASSERT_EQ(best->size(), 3u) << "equal scores are kept apart";
    EXPECT_EQ((*best)[0].score, 1340);
    EXPECT_EQ((*best)[1].reportedAt, kNoon) << "of equal scores the earlier first";
    EXPECT_EQ((*best)[2].reportedAt, kNoon + 120);
}

TEST_F(Facility, ViewsShowTheRecordsAndCloseByButtonOrBackKey) {
    // No frame runs before the view opens, so the scores must be in the records as soon as each
    // call returns.
    for (int score : {100, 900, 400}) services->reportScore(score, "board.score", {});
    services->showLeaderboardView();
    const OverlayContent* view = shownView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title, "LEADERBOARD: Top Drivers");
    EXPECT_EQ(view->text.substr(0, view->text.find('\n')), "1.   900   24 Dec 2026   \u00ab YOU");
    EXPECT_NE(view->text.find("Your best: 900 \u00b7 rank 1 of 3 scores"), std::string::npos);
    // A score reported while the view is up shows at once.
    services->reportScore(5000, "board.score", {});
    EXPECT_NE(shownView()->text.find("Your best: 5,000"), std::string::npos);

    // Spelled out instead of calling frame(), because the key has to change between beginFrame and
    // engine->frame.
    input.beginFrame();
    input.setKey("Escape", true);  // as the window hands it over, after the frame began
    engine->frame(1.0 / 60);
    EXPECT_EQ(shownView(), nullptr) << "Escape, the back key, closes it";
    input.setKey("Escape", false);

    services->reportProgress("ach.first", 100, {});
    services->showAchievementsView();
    // Fetched again, since the earlier pointer belonged to the leaderboard view that Escape
    // closed.
    view = shownView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text,
              "First Finish: UNLOCKED 24 Dec 2026\nComplete level 1.\n\n"
              "Every Level Driven: locked\nComplete level 10.");
    ASSERT_FALSE(view->buttons.empty());
    EXPECT_TRUE(view->buttons[0].corner) << "the close cross";
    // Pressed directly, without input or a frame: the view closes within the click itself.
    view->buttons[0].onClick();
    EXPECT_EQ(shownView(), nullptr);
    // The overlay must be gone from the UI as well, not merely forgotten by the services.
    EXPECT_TRUE(ui->overlays().empty());
}

TEST_F(Facility, SignedOutViewsAskToSignIn) {
    services->setSignedIn(false);
    services->showAchievementsView();
    const OverlayContent* view = shownView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text, kSignInNotice);
    // Stops the test here if the count differs, because the next lines index the second button.
    ASSERT_EQ(view->buttons.size(), 2u);
    EXPECT_EQ(view->buttons[1].label, "SIGN IN");
    // Signing in from the button takes effect at once, and the open view changes from the notice
    // to the records with no frame and no second show call.
    view->buttons[1].onClick();
    EXPECT_TRUE(services->signedIn());
    EXPECT_NE(shownView()->text.find("First Finish: locked"), std::string::npos)
        << "the view shows the records once signed in";
    EXPECT_EQ(ui->overlays().size(), 1u) << "one view at a time";
}

}  // namespace
}  // namespace engine
