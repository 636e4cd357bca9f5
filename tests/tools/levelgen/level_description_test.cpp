/*
 * Parses small level descriptions held as strings and checks what the loader accepts, fills in or
 * refuses. Most inputs are the one valid description with a single piece of its text swapped, so a
 * refusal can be put down to that swap. Descriptions go through parseLevel to a level, whose track
 * lines buildLevelTrack then turns into a track. loadLevels is given a temporary folder instead.
 * Failures come back as values holding a message, and the tests compare that message's text.
 */
#include "tools/levelgen/level_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/engine_fixture.h"

namespace levelgen {
namespace {

// The edits below match this text literally, down to spaces and commas, so changing its formatting
// or field order means changing them too.
const char* kGood =
    R"({"level": 3, "time": 90, "start": [0, 40, 0], "track": ["straight 60", "curve 90 40"]})";

// kGood with `from` replaced by `to`.
std::string edited(const std::string& from, const std::string& to) {
    std::string text = kGood;
    // Only the first match is replaced: edited("90", ...) changes the time and leaves "curve 90
    // 40" alone. If `from` is absent, find gives npos and replace throws std::out_of_range, so a
    // mistyped edit cannot quietly test the unedited text.
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(LevelDescription, MistakesAreNamedWithTheFileAndTheField) {
    struct Case {
        const char* name;
        std::string text;
        const char* what;
    };
    const Case cases[] = {
        // Not JSON at all.
        {"broken JSON", "{\"level\": 3,", "not valid JSON"},
        // The budget must be given.
        {"missing time", edited("\"time\": 90, ", ""), "missing \"time\""},
        // Typos in field names do not pass.
        {"unknown field", edited("\"time\"", "\"tyme\": 1, \"time\""), "level.tyme: unknown field"},
        {"unknown look", edited("\"track\"", "\"look\": {\"raod\": \"#ffffff\"}, \"track\""),
         "level.look.raod: unknown field"},
        // Values of the wrong kind.
        {"time as text", edited("90", "\"ninety\""), "level.time"},
        {"bad colour", edited("\"track\"", "\"look\": {\"road\": \"#12345\"}, \"track\""),
         "level.look.road"},
        // Values out of range.
        {"level zero", edited("\"level\": 3", "\"level\": 0"), "expected 1 or more"},
        {"unknown world", edited("\"track\"", "\"look\": {\"world\": \"moon\"}, \"track\""),
         "level.look.world"},
        {"too many lanes", edited("\"track\"", "\"look\": {\"lanes\": 9}, \"track\""),
         "level.look.lanes"},
        {"road too narrow", edited("\"track\"", "\"style\": {\"width\": 1}, \"track\""),
         "style.width"},
        {"under the world's floor", edited("[0, 40, 0]", "[0, -180, 0]"), "above -150"},
        // Far out, floats lose the car's place and a level "completes" in seconds.
        {"far out of the world", edited("[0, 40, 0]", "[1e30, 30, 0]"),
         "within 10000 m of the origin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = parseLevel(c.text, "level03.json");
        ASSERT_FALSE(level);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the file name.
        EXPECT_EQ(level.error().rfind("level03.json: ", 0), 0u) << level.error();
        EXPECT_NE(level.error().find(c.what), std::string::npos) << level.error();
    }
}

// A description written before the world under the track existed still makes a whole world;
// one that names its world takes that world's colours but for those it gives itself.
TEST(LevelDescription, TheWorldsColoursComeFromItsKindUnlessGiven) {
    auto plain = parseLevel(kGood, "level03.json");
    ASSERT_TRUE(plain) << plain.error();
    const WorldLook& meadow = worldPreset(WorldKind::Meadow).look;
    EXPECT_EQ(plain->look.kind, WorldKind::Meadow);
    EXPECT_EQ(plain->look.ground, meadow.ground);
    EXPECT_EQ(plain->look.clouds, meadow.clouds);

    // Only the lane colour is given here, so ground and edge must come from the city preset while
    // "#ff0000" reads as red 1, green 0, blue 0 with full alpha.
    auto city = parseLevel(
        edited("\"track\"", "\"look\": {\"world\": \"city\", \"lane\": \"#ff0000\"}, \"track\""),
        "level03.json");
    ASSERT_TRUE(city) << city.error();
    const WorldLook& own = worldPreset(WorldKind::City).look;
    EXPECT_EQ(city->look.kind, WorldKind::City);
    EXPECT_EQ(city->look.ground, own.ground);
    EXPECT_EQ(city->look.edge, own.edge);
    EXPECT_EQ(city->look.lane, (Color{1, 0, 0, 1}));
    for (auto member : {&WorldLook::ground, &WorldLook::groundAlt, &WorldLook::hills,
                        &WorldLook::props, &WorldLook::clouds, &WorldLook::lane, &WorldLook::edge})
        EXPECT_EQ((city->look.*member).a, 1) << "no colour is left unset";
}

TEST(LevelDescription, ATrackErrorNamesFileLevelAndLine) {
    auto level = parseLevel(edited("\"curve 90 40\"", "\"curve 90\""), "level03.json");
    ASSERT_TRUE(level) << level.error();
    auto track = buildLevelTrack(*level);
    ASSERT_FALSE(track);
    EXPECT_EQ(
        track.error(),
        "level03.json: level 3: track line 2 \"curve 90\": expected \"curve DEGREES RADIUS\"");
}

TEST(LevelDescription, LevelsAreNumberedInFileOrder) {
    engine::test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loadLevels reads it.
    auto write = [&](const char* name, int number) {
        std::ofstream(dir.path + "/" + name)
            << edited("\"level\": 3", "\"level\": " + std::to_string(number));
    };
    write("level01.json", 1);
    write("level02.json", 3);
    auto levels = loadLevels(dir.path);
    ASSERT_FALSE(levels);
    EXPECT_EQ(levels.error(),
              "level02.json: level 3, expected level 2 (files in name order number the levels 1, "
              "2, 3...)");

    // Opening the stream again truncates the file, so this replaces the wrong number and the same
    // folder now loads.
    write("level02.json", 2);
    levels = loadLevels(dir.path);
    ASSERT_TRUE(levels) << levels.error();
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ((*levels)[1].name, "Level 2") << "a level without a name is called by its number";
    EXPECT_FALSE(loadLevels(dir.path + "/none")) << "a missing folder is an error, not zero levels";
}

}  // namespace
}  // namespace levelgen
