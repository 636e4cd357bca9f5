/*
 * Checks that `parseGameServicesSettings` turns JSON text into identifiers and a catalogue, or
 * into an error message. One small valid document is the base: the good case reads it as it is,
 * and the field cases each spoil a fresh copy. A second table passes raw text that already fails
 * in the parser. Messages are compared whole, so a change of wording or field path breaks these
 * tests.
 */
#include "app/game_services_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;

// Parsed anew on each call, so a case can change its copy without affecting the next. The
// identifiers are all different; the duplicate case depends on "a1" belonging to the first
// achievement.
json validSettings() {
    return json::parse(R"({
      "achievements": {
        "achievement_level_1_completed": {"id": "a1", "name": "First", "description": "One"},
        "achievement_levels_finished": {"id": "a10", "name": "All", "description": "Ten"}},
      "leaderboards": {"leaderboard_score": {"id": "board", "name": "Top"}}})");
}

TEST(GameServicesFile, ReadsTheCatalogueAndTheIdentifiers) {
    auto s = parseGameServicesSettings(validSettings().dump());
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->ids.achievement_level_1_completed, "a1");
    EXPECT_EQ(s->ids.achievement_levels_finished, "a10");
    EXPECT_EQ(s->ids.leaderboard_score, "board");
    // The sizes are asserted before indexing, since reading past the end of a vector is undefined.
    ASSERT_EQ(s->catalog.achievements.size(), 2u);
    EXPECT_EQ(s->catalog.achievements[1].description, "Ten");
    ASSERT_EQ(s->catalog.leaderboards.size(), 1u);
    EXPECT_EQ(s->catalog.leaderboards[0].name, "Top");
}

TEST(GameServicesFile, RefusesABadFieldByName) {
    struct Case {
        const char* name;
        // Edits the document in place, or replaces it whole, as the last case does with an array.
        std::function<void(json&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"missing achievement",
         [](json& j) { j["achievements"].erase("achievement_levels_finished"); },
         "game_services.json: achievements.achievement_levels_finished: missing"},
        {"empty identifier", [](json& j) { j["leaderboards"]["leaderboard_score"]["id"] = ""; },
         "game_services.json: leaderboards.leaderboard_score.id: expected a non-empty string"},
        {"number for a name",
         [](json& j) { j["achievements"]["achievement_level_1_completed"]["name"] = 3; },
         "game_services.json: achievements.achievement_level_1_completed.name: expected a "
         "non-empty string"},
        // a typo must not pass silently
        {"unknown field", [](json& j) { j["storePage"] = "x"; },
         "game_services.json: storePage: unknown field"},
        {"unknown achievement",
         [](json& j) { j["achievements"]["achievement_extra"] = json::object(); },
         "game_services.json: achievements.achievement_extra: unknown field"},
        {"one identifier twice",
         [](json& j) { j["achievements"]["achievement_levels_finished"]["id"] = "a1"; },
         "game_services.json: achievements.achievement_levels_finished.id: \"a1\" is already used "
         "by another entry"},
        {"not an object", [](json& j) { j = json::array(); },
         "game_services.json: expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = validSettings();
        c.spoil(j);
        auto s = parseGameServicesSettings(j.dump());
        // Stops the test if the text was accepted, because the next line needs an error to read.
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error(), c.message);
    }
    // Text that is no JSON value, or one nested or sized past what the game reads, is refused
    // by the parser with its place, as every file from outside is.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } texts[] = {
        {"not json", "{not json",
         "game_services.json: not valid JSON: parse error at line 1, column 3: syntax error "
         "while parsing object key - invalid literal; last read: '{no'; expected string literal"},
        {"number out of range", R"({"achievements": 1e309})",
         "game_services.json: not valid JSON: number overflow parsing '1e309' at line 1, "
         "column 18"},
        {"deep nesting", R"({"achievements": )" + std::string(100000, '['),
         "game_services.json: not valid JSON: nested deeper than 64 levels at line 1, column 81"},
    };
    // In the deep case the object is level 1 and the first bracket, at column 18, is level 2.
    // Level 65, the first past the limit of 64, therefore opens at column 81.
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        auto s = parseGameServicesSettings(t.text);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error(), t.message);
    }
}

}  // namespace
}  // namespace game
