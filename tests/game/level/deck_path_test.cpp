/*
 * Checks how loose deck pieces become one ordered track, and what that track answers about
 * distance, side offset, gaps and direction. The first two tests use a small hand-made track whose
 * numbers can be worked out on paper. The last opens each of the ten levels, builds the deck from
 * the car's position and compares its gaps with the level's description file.
 */
#include "game/level/deck_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/level/hud_camera_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "tests/support/driving/level_session.h"

namespace game::test {
namespace {

using engine::Vec3;

DeckPiece piece(const char* name, Vec3 start, Vec3 end, float width = 10) {
    return {start, end, width, name};
}

// A straight, a bend right in two boxes, a kicker pitched up along the bend's way out, a gap of
// 12 m onto a deck 5 m lower, and a road of its own beside the straight; handed over shuffled.
std::vector<DeckPiece> smallTrack() {
    // The direction of Bend2, from (3, 0, 40) to (8.6, 0, 47), so the kicker, the gap and the
    // landing all carry straight on from it.
    const Vec3 out = glm::normalize(Vec3(5.6f, 0, 7));
    // 12 m on along the ground and 3 m up from the end of Bend2, which sets the kicker's pitch.
    const Vec3 lip = Vec3(8.6f, 0, 47) + out * 12.0f + Vec3(0, 3, 0);
    return {
        piece("Landing", lip + out * 12.0f - Vec3(0, 5, 0), lip + out * 42.0f - Vec3(0, 5, 0)),
        piece("Bend1", {0, 0, 30}, {3, 0, 40}),
        piece("Beside", {14, 0, 30}, {14, 0, 60}, 6),
        piece("Straight", {0, 0, 0}, {0, 0, 30}),
        piece("Kicker", {8.6f, 0, 47}, lip),
        piece("Bend2", {3, 0, 40}, {8.6f, 0, 47}),
    };
}

TEST(DeckPath, ChainsThePiecesInDrivingOrderAcrossAGap) {
    // The start point lies near the beginning of Straight, which is fourth in the list, so the
    // chain has to begin by position and not by list order.
    DeckPath deck(smallTrack(), {0.5f, 0.3f, 2});
    std::vector<std::string> order;
    for (std::size_t i = 0; i < deck.size(); ++i) order.push_back(deck.piece(i).name);
    EXPECT_EQ(order, (std::vector<std::string>{"Straight", "Bend1", "Bend2", "Kicker", "Landing"}))
        << "the road beside is not part of the track";
    ASSERT_FALSE(deck.gapAfter(0)) << "the straight runs on into the bend";
    // Indices follow the chain, not the list handed in: 3 is the kicker.
    auto gap = deck.gapAfter(3);
    ASSERT_TRUE(gap);
    EXPECT_NEAR(gap->length, 12, 0.01f);
    EXPECT_NEAR(gap->drop, 5, 0.01f);
    // The pitch is that of the kicker before the gap, in degrees: 3 m up over 12 m is about 14.
    EXPECT_NEAR(gap->pitch, glm::degrees(std::atan2(3.0f, 12.0f)), 0.01f);
    // The distance along counts the slanted line from lip to landing, sqrt(12² + 5²) = 13, while
    // the gap's own length is the level 12 m.
    EXPECT_NEAR(deck.startOf(4), deck.startOf(3) + deck.lengthOf(3) + 13, 0.05f)
        << "the gap counts in the distance along";
}

TEST(DeckPath, LocatesACarAndSaysWhichWayTheTrackGoes) {
    DeckPath deck(smallTrack(), {0, 0, 0});
    struct Row {
        const char* name;
        Vec3 at;
        float distance, lateral;
        bool onDeck;
    };
    // The straight runs along z from the origin, so z is the distance and x the offset, positive
    // to the right. It is 10 m wide: 7 m to the side is past the 5 m half width, and the last row
    // is off the deck by height alone.
    const Row rows[] = {
        {"on the straight, right of centre", {3, 0.4f, 10}, 10, 3, true},
        {"left of centre", {-2, 0.4f, 20}, 20, -2, true},
        {"beyond the deck's edge", {-7, 0.4f, 20}, 20, -7, false},
        {"fallen under it", {0, -5, 20}, 20, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DeckPath::Fix fix = deck.locate(r.at);
        EXPECT_EQ(fix.piece, 0u);
        EXPECT_NEAR(fix.distance, r.distance, 0.01f);
        EXPECT_NEAR(fix.lateral, r.lateral, 0.01f);
        EXPECT_EQ(fix.onDeck(), r.onDeck);
    }
    auto way = deck.directionAt({5, 0.5f, 44});
    ASSERT_TRUE(way);
    EXPECT_NEAR(glm::dot(*way, glm::normalize(Vec3(5.6f, 0, 7))), 1, 1e-4f) << "along the bend";
    EXPECT_NEAR(glm::distance(deck.pointAt(15), Vec3(0, 0, 15)), 0, 1e-4f);
    // A deck with no pieces gives no direction rather than a default one.
    EXPECT_FALSE(DeckPath({}, {0, 0, 0}).directionAt({0, 0, 0}));
}

// Every level's deck, read from the built scene, runs from the spawn to past the end point in
// one chain, and has exactly the jumps its description lays out.
TEST(DeckPath, EveryLevelIsOneChainFromTheSpawnPastTheEnd) {
    for (int number = 1; number <= 10; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        std::string error;
        auto session = openLevel(TEST_CONTENT_DIR, {number, 1, 0}, error);
        ASSERT_TRUE(session) << error;
        engine::Engine& engine = session->engine();
        engine.frame(1.0 / 60);
        auto* driver = engine.scene().findFirst<HudCameraScript>();
        ASSERT_TRUE(driver && driver->activeLevel() && driver->Loader);
        const LevelInfo& level = *driver->activeLevel();
        // The chain starts from where the car stands, so the pieces must link up from the spawn
        // onwards.
        DeckPath deck = DeckPath::ofLevel(level, driver->Loader->transform().position());
        ASSERT_FALSE(deck.empty());
        EXPECT_TRUE(deck.locate(driver->Loader->transform().position()).onDeck());
        DeckPath::Fix end = deck.locate(level.EndPoint->position(), 0, deck.size());
        EXPECT_LT(std::abs(end.lateral), 1.0f);
        EXPECT_LT(end.distance, deck.length() - 20) << "the run-out lies past the end point";
        int gaps = 0;
        // Adds 1 for each piece followed by a gap; the last piece is asked too and must report
        // none for the counts to agree.
        for (std::size_t i = 0; i < deck.size(); ++i) gaps += deck.gapAfter(i).has_value();
        char file[64];
        std::snprintf(file, sizeof file, "/levels/level%02d.json", number);
        std::ifstream in(std::string(TEST_SOURCE_DIR) + "/content" + file);
        auto description = nlohmann::json::parse(in);
        int described = 0;
        for (const auto& line : description["track"])
            described += line.get<std::string>().rfind("gap ", 0) == 0;
        // Described gaps are the track lines that begin with "gap ", so a jump lost or invented
        // while chaining shows up as a difference here.
        EXPECT_EQ(gaps, described);
    }
}

}  // namespace
}  // namespace game::test
