/*
 * Checks how the SkidMarks component turns contact points into stripe pieces, ages them and drops
 * them. The fixture loads a one-object scene, roll() feeds evenly spaced points to extend(), and
 * the tests read segments() back, oldest piece first. Time passes only through frames(), so pieces
 * laid by roll() alone have not aged.
 */
#include "platform/render/skid_marks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/render.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace engine::testing {
namespace {

class Marks : public test::EngineFixture<test::SceneText, test::Rendering> {
  protected:
    Marks() : EngineFixture(TEST_CONTENT_DIR) {
        load(
            R"([{"name": "M", "components": [{"type": "SkidMarks", "pieceLength": 0.45, "lifetime": 10, "fadeSeconds": 4, "maxSegments": 8, "color": [0, 0, 0, 0.5]}]}])");
    }
    SkidMarks& marks() { return component<SkidMarks>("M"); }
    // Track `track` rolled along x from `from` to `to` metres, a point every 0.1 m.
    void roll(int track, float from, float to, float strength = 1) {
        // Rounding keeps a quotient just under a whole number from losing the end point; both ends
        // are fed, so 0 to 1 m gives 11 points.
        const int steps = static_cast<int>(std::lround((to - from) / 0.1f));
        for (int i = 0; i <= steps; ++i) {
            const float x = from + 0.1f * static_cast<float>(i);
            marks().extend(track, Vec3(x, 0, static_cast<float>(track)), Vec3(0, 1, 0), strength);
        }
    }
};

TEST_F(Marks, PiecesFollowEachTrackAndALiftBreaksTheStripe) {
    // With points 0.1 m apart, the 0.45 m length is first reached at 0.5 m, then at 1.0 m: two
    // pieces.
    roll(0, 0, 1);
    EXPECT_EQ(marks().segments().size(), 2u)
        << "a piece each time the track has moved on far enough";
    marks().lift(0);
    roll(0, 3, 3.5f);
    ASSERT_EQ(marks().segments().size(), 3u);
    EXPECT_NEAR(marks().segments().back().from.x, 3, 1e-4f) << "no piece bridges the lift";
    roll(1, 0, 0.5f);
    EXPECT_EQ(marks().segments().back().from.z, 1) << "each track keeps its own last point";
    marks().extend(7, Vec3(0), Vec3(0, 1, 0), 1);  // no such track: ignored
    EXPECT_EQ(marks().segments().size(), 4u);
}

TEST_F(Marks, PiecesFadeOverTheEndOfTheirLifeAndGo) {
    roll(0, 0, 0.5f, 0.5f);
    ASSERT_EQ(marks().segments().size(), 1u);
    const SkidMarks::Segment& s = marks().segments().front();
    EXPECT_NEAR(marks().alphaOf(s), 0.25f, 1e-4f)
        << "the colour's alpha times the slide's strength";
    // The fade takes the last 4 of 10 seconds, so it starts at 6 s; at 8 s half of 0.25 is left.
    frames(6 * 60);
    EXPECT_NEAR(marks().alphaOf(marks().segments().front()), 0.25f, 1e-3f)
        << "full until the fade begins";
    frames(2 * 60);
    EXPECT_NEAR(marks().alphaOf(marks().segments().front()), 0.125f, 0.005f) << "half way out";
    // The extra frame carries the age clearly past the 10 s lifetime.
    frames(2 * 60 + 1);
    EXPECT_TRUE(marks().segments().empty());
}

TEST_F(Marks, TheOldestPiecesGoPastTheCap) {
    // Twenty half-metre pieces are laid; the last 8 cover 6 to 10 m.
    roll(0, 0, 10);
    ASSERT_EQ(marks().segments().size(), 8u);
    EXPECT_NEAR(marks().segments().back().to.x, 10, 1e-3f) << "the newest stay";
    EXPECT_NEAR(marks().segments().front().from.x, 6, 1e-3f);
}

TEST_F(Marks, NoneAreLaidWithTheEffectsOff) {
    roll(0, 0, 2);
    ASSERT_FALSE(marks().segments().empty());
    render->settings().effects = false;
    frames(1);
    EXPECT_TRUE(marks().segments().empty());
    roll(0, 2, 4);
    EXPECT_TRUE(marks().segments().empty());
}

}  // namespace
}  // namespace engine::testing
