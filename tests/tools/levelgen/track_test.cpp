#include "tools/levelgen/track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace levelgen {
namespace {

constexpr float kGravity = 9.81f;

Track build(const std::vector<std::string>& lines, TrackStyle style = {}) {
    auto track = buildTrack(lines, {0, 50, 0}, 0, style);
    EXPECT_TRUE(track) << track.error();
    return track ? std::move(*track) : Track{};
}

// The index of the line point nearest to `p`.
std::size_t nearestPoint(const Track& t, Vec3 p) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < t.line.size(); ++i)
        if (glm::length(t.line[i].position - p) < glm::length(t.line[best].position - p)) best = i;
    return best;
}

std::vector<std::string> repeated(const std::string& line, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), line);
}
std::vector<std::string> withStart(std::vector<std::string> lines) {
    lines.insert(lines.begin(), "straight 40");
    return lines;
}

TEST(TrackBuilder, BadLinesAreRefusedWithTheirNumberAndText) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int line;  // the line the message names; 0 when it is about the whole track
        const char* what;
    };
    const Case cases[] = {
        // A typo in a piece's name.
        {"unknown piece", {"straight 40", "loop 30"}, 2, "unknown piece \"loop\""},
        // Letters where a number goes.
        {"not a number", {"straight 4O"}, 1, "arguments must be numbers"},
        // The usage is quoted when the count of arguments is off.
        {"missing argument", {"straight 40", "curve 90"}, 2, "expected \"curve DEGREES RADIUS\""},
        // The inner edge of the curve would fold over itself.
        {"radius under the road width",
         {"straight 40", "curve 90 5"},
         2,
         "radius from the road width"},
        // Nothing lifts the car over the gap and the far side is not lower.
        {"gap without a kicker", {"straight 40", "gap 10 0"}, 2, "put a kicker before the gap"},
        // The kicker would press the car into its springs harder than the cars take; the message
        // says how long it must be.
        {"kicker too sharp for its jump",
         {"straight 80", "kicker 10 12", "gap 14 2"},
         3,
         "make it at least"},
        // The spawn stands on the first piece.
        {"track starting in a curve", {"curve 90 40"}, 1, "must start with a straight"},
        {"first straight too short", {"straight 8"}, 1, "at least 12 m long"},
        // Ramps that climb steeper than the rule.
        {"ramp too steep", {"straight 40", "ramp 10 8"}, 2, "rise at most 0.6 of the length"},
        // Comment lines are skipped but counted, so the number matches the file.
        {"comment lines count",
         {"# the start", "straight 40", "bridge 30 1"},
         3,
         "width from 2.5 to 40"},
        // Bonus targets come in named kinds, one kind to a line, beside a piece already laid.
        {"unknown bonus kind",
         {"straight 40", "bonus skittles"},
         2,
         "expected \"bonus footballs|bottles|targets|pipes|cards\""},
        {"two bonus kinds", {"straight 40", "bonus bottles pipes"}, 2, "expected \"bonus"},
        {"bonus before the first straight", {"bonus bottles"}, 1, "must start with a straight"},
        // A kicker needs its gap (or a deck) after it.
        {"ending on a kicker", {"straight 40", "kicker 40 10"}, 0, "ends on a kicker"},
        // A level is bounded in lines, length, bonus stands and space, so that a runaway
        // description cannot take the memory, write a scene the game cannot load, pile up
        // bodies in one spot or run past where floats keep the car's place.
        {"too many lines", repeated("straight 40", 201), 0, "201 lines, more than the 200"},
        {"too long", withStart(repeated("curve 360 2000", 3)), 4,
         "the track passes 30000 m, the most a level may be long"},
        {"too many bonus stands", withStart(repeated("bonus cards", 9)), 10,
         "more than 8 bonus stands, the most a level may have"},
        {"out of the world", withStart(repeated("straight 1000", 11)), 0,
         "the track leaves the world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto track = buildTrack(c.lines, {0, 50, 0}, 0, TrackStyle{});
        ASSERT_FALSE(track);
        EXPECT_NE(track.error().find(c.what), std::string::npos) << track.error();
        if (c.line > 0) {
            std::string named = "track line " + std::to_string(c.line) + " \"" +
                                c.lines[std::size_t(c.line - 1)] + "\"";
            EXPECT_EQ(track.error().rfind(named, 0), 0u) << track.error();
        }
    }
}

TEST(TrackBuilder, TheDrivingLineRunsThroughTheCheckpointsAndHoldsItsSpeeds) {
    TrackStyle style;
    style.cruise = 22;
    style.failZones = true;
    Track t =
        build({"straight 60", "checkpoint", "curve 90 40", "straight 90", "kicker 40 12",
               "gap 14 2", "checkpoint", "ramp 60 6", "straight 40", "bridge 40 4", "straight 20"},
              style);
    ASSERT_EQ(t.checkpoints.size(), 2u);

    // A continuous line, a few metres between points, through the checkpoints in order and on
    // to the end point.
    for (std::size_t i = 1; i < t.line.size(); ++i)
        ASSERT_LE(glm::length(t.line[i].position - t.line[i - 1].position), 4.01f) << "point " << i;
    std::size_t first = nearestPoint(t, t.checkpoints[0].position);
    std::size_t second = nearestPoint(t, t.checkpoints[1].position);
    std::size_t end = nearestPoint(t, t.end.position);
    EXPECT_LT(first, second);
    EXPECT_LT(second, end);
    EXPECT_LT(glm::length(t.line[second].position - t.checkpoints[1].position), 2.1f);
    EXPECT_EQ(t.line.back().speed, 0) << "it stops on the run-out";
    EXPECT_NEAR(glm::length(t.line.back().position - t.end.position), 50, 0.1f);

    // The curve at the speed its radius allows, below cruise.
    EXPECT_NEAR(t.line[first + 10].speed, 0.75f * std::sqrt(kGravity * 40), 0.01f);

    // The jump: every point of the last 60 m before the lip at exactly the take-off speed, and
    // only the points over the gap (and the first metres of the landing) in the air.
    float takeOff = takeOffSpeed(14 + 6, 2, 12);
    std::size_t lip = 0;
    while (!t.line[lip + 1].airborne) ++lip;
    float covered = 0;
    for (std::size_t i = lip; covered < 56; --i) {
        EXPECT_FLOAT_EQ(t.line[i].speed, takeOff) << "run-up point " << i;
        covered += glm::length(t.line[i].position - t.line[i - 1].position);
    }
    std::size_t landed = lip + 1;
    while (t.line[landed].airborne) ++landed;
    float flight = glm::length(glm::vec2(t.line[landed - 1].position.x - t.line[lip].position.x,
                                         t.line[landed - 1].position.z - t.line[lip].position.z));
    EXPECT_NEAR(flight, 14 + 6, 0.1f);
    for (std::size_t i = landed; i < t.line.size(); ++i)
        EXPECT_FALSE(t.line[i].airborne) << "point " << i;

    // The ramp no faster than its foot and crest allow: 3 m/s² of bend at 2L²/(rise·π²) metres.
    float tightest = 2 * 60.0f * 60.0f / (6 * glm::pi<float>() * glm::pi<float>());
    std::size_t onRamp = second;
    while (t.line[onRamp].position.y < t.checkpoints[1].position.y + 0.5f) ++onRamp;
    EXPECT_NEAR(t.line[onRamp].speed, std::sqrt(3.0f * tightest), 0.01f);
    EXPECT_NEAR(t.line[onRamp - 6].speed, std::sqrt(3.0f * tightest), 0.01f)
        << "settled before the ramp";

    // Fail volumes under the gap and the bridge, below the decks beside them.
    ASSERT_EQ(t.failZones.size(), 2u);
    for (const Zone& z : t.failZones) {
        Vec3 above = t.line[nearestPoint(t, z.center + Vec3(0, 5, 0))].position;
        EXPECT_LT(z.center.y + z.size.y * 0.5f, above.y - 2) << "the car passes over, not through";
    }
    // No coin over the gap or on the run-up, where nothing should tempt the car off its line.
    for (const Pose& coin : t.coins) {
        const LinePoint& under = t.line[nearestPoint(t, coin.position - Vec3(0, 1, 0))];
        EXPECT_FALSE(under.airborne);
        EXPECT_NE(under.speed, takeOff);
    }
}

TEST(TrackBuilder, TakeOffSpeedCarriesACarAcrossTheGap) {
    struct Case {
        const char* name;
        float distance, drop, degrees;
    };
    const Case cases[] = {
        // Off a level ledge onto a deck 5 m lower.
        {"level ledge", 20, 5, 0},
        // A kicker's lip onto a deck at the same height.
        {"kicker to level", 20, 0, 12},
        // Up onto a deck 2 m higher than the lip.
        {"kicker up a step", 18, -2, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = takeOffSpeed(c.distance, c.drop, c.degrees);
        ASSERT_GT(v, 0);
        // Where the flight path comes down through the far deck's height.
        float a = glm::radians(c.degrees);
        float vx = v * std::cos(a), vy = v * std::sin(a);
        float tFlight = (vy + std::sqrt(vy * vy + 2 * kGravity * c.drop)) / kGravity;
        EXPECT_NEAR(vx * tFlight, c.distance, 0.01f * c.distance);
    }
    EXPECT_EQ(takeOffSpeed(20, 0, 0), 0) << "no speed jumps a gap level with no lift";
}

}  // namespace
}  // namespace levelgen
