#include "game/level/saved_progress.h"

#include <gtest/gtest.h>

#include "platform/store/prefs.h"

namespace game::test {
namespace {

// What the result screen finds after each outcome writer: the three keys, each with its one
// type, and the outcome's stored text read back as the same outcome.
TEST(SavedProgress, StoredOutcomesReadBackAsWritten) {
    struct Case {
        Outcome outcome;
        int earning, time;
        const char* text;
        DriveKind kind = DriveKind::Level;
    };
    const Case cases[] = {
        // a completion pays coins × 2 + 150 and keeps the whole seconds left
        {Outcome::LevelComplete, 170, 29, "LevelComplete"},
        // failures pay nothing
        {Outcome::Crash, 0, 0, "Crash"},
        {Outcome::TimeUp, 0, 0, "TimeUp"},
        // free drive's skip: the result screen shows no outcome panel
        {Outcome::LevelSkipped, 0, 0, "LevelSkipped", DriveKind::FreeDrive},
        // free drive's completion: marked, so the result screen unlocks no level for it
        {Outcome::LevelComplete, 150, 0, "LevelComplete", DriveKind::FreeDrive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto prefs = engine::makeMemoryPrefs();
        prefs->setInt(saved::kEarning, 999);
        prefs->setInt(saved::kTime, 999);
        storeOutcome(*prefs, c.outcome, c.earning, c.time, c.kind);
        std::vector<engine::Prefs::Entry> expected{
            {"Earning", c.earning},
            {"FreeDrive", c.kind == DriveKind::FreeDrive ? 1 : 0},
            {"GameOver", std::string(c.text)},
            {"Time", c.time}};
        ASSERT_EQ(prefs->entries().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(prefs->entries()[i].key, expected[i].key);
            EXPECT_EQ(prefs->entries()[i].value, expected[i].value);
        }
        EXPECT_EQ(parseOutcome(prefs->getString(saved::kGameOver)), c.outcome);
    }
}

// A fresh store's empty text, or a text from some other build, is no outcome at all.
TEST(SavedProgress, UnknownOutcomeTextsAreNone) {
    for (const char* text : {"", "levelcomplete", "Crash ", "GameOver"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseOutcome(text), std::nullopt);
    }
}

}  // namespace
}  // namespace game::test
