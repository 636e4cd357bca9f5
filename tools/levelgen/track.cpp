/*
 * Turns the lines of a track description into a finished track, or into an error that quotes the
 * offending line. buildTrack hands the lines in order to apply, which checks one line's arguments
 * and then calls the matching TrackBuilder method. The builder's cursor, the last kicker's radius
 * and the budget carry over from line to line, so whether a line is accepted can depend on those
 * before it. The first failure ends the build and no partial track is returned. The world limits
 * are checked at the start point and again on the finished bounds.
 */
#include "tools/levelgen/track.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/levelgen/track_builder.h"

namespace levelgen {

namespace {

engine::Status fail(int number, const std::string& line, const std::string& what) {
    return engine::Status::failure("track line " + std::to_string(number) + " \"" + line +
                                   "\": " + what);
}

// "bonus KIND": the kind is a word, so it is read apart from the numbers of the other pieces.
engine::Status bonus(TrackBuilder& b, const std::string& line, int number) {
    // A missing kind matches no entry, and a third word as in "bonus bottles 3" skips the search,
    // so both end in the error below. That message lists the kinds by hand and must follow this
    // table.
    static const std::pair<const char*, BonusKind> kinds[] = {{"footballs", BonusKind::Footballs},
                                                              {"bottles", BonusKind::Bottles},
                                                              {"targets", BonusKind::Targets},
                                                              {"pipes", BonusKind::Pipes},
                                                              {"cards", BonusKind::Cards}};
    std::istringstream in(line);
    std::string word, kind, extra;
    in >> word >> kind >> extra;
    if (extra.empty())
        for (const auto& [name, value] : kinds)
            if (kind == name) {
                b.bonus(value);
                return {};
            }
    return fail(number, line, "expected \"bonus footballs|bottles|targets|pipes|cards\"");
}

// Checks one line of a description and builds its piece. `kickerRadius` is the tightest bend
// of the kicker just built (0 after any other piece), for the gap that follows it.
// How much of what a level may hold the lines so far have used.
struct Budget {
    float length = 0;  // metres
    int bonuses = 0;
};

// Indexes `args` unchecked, so it may run only after apply has checked their count. "curve 90 40"
// gives 1.571 * 40, about 62.8 m; "gap 14 2" gives 14 plus the default landing of 30, so 44 m. A
// word not named here counts as 0.
float pieceLength(const std::string& word, const std::vector<float>& args) {
    if (word == "curve") return glm::radians(std::abs(args[0])) * args[1];
    if (word == "gap") return args[0] + (args.size() == 3 ? args[2] : 30.0f);
    if (word == "straight" || word == "bridge" || word == "ramp" || word == "kicker")
        return args[0];
    return 0;
}

engine::Status apply(TrackBuilder& b, const std::string& line, int number, float& kickerRadius,
                     Budget& used) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    const char* const kStartFirst = "the track must start with a straight (the spawn stands on it)";
    // Returning from this branch also skips the reset of `kickerRadius` below, so a bonus between
    // a kicker and its gap keeps the sharpness check in force.
    if (word == "bonus") {
        if (b.pieces() == 0) return fail(number, line, kStartFirst);
        if (++used.bonuses > kMaxBonuses)
            return fail(number, line,
                        "more than " + std::to_string(kMaxBonuses) +
                            " bonus stands, the most a level may have");
        return bonus(b, line, number);
    }
    std::vector<float> args;
    float v;
    while (in >> v) args.push_back(v);
    // A stop at text that is no number, such as the "m" in "straight 60 m", leaves eof clear;
    // reading to the end of the line sets it.
    if (!in.eof()) return fail(number, line, "arguments must be numbers");
    auto need = [&](std::size_t least, std::size_t most, const char* usage) -> engine::Status {
        if (args.size() < least || args.size() > most)
            return fail(number, line, std::string("expected \"") + usage + "\"");
        return {};
    };
    auto needExactly = [&](std::size_t n, const char* usage) { return need(n, n, usage); };
    // A width may come first, to set the width of the opening straight. An unknown word in first
    // place gets this message too, not "unknown piece".
    if (b.pieces() == 0 && word != "straight" && word != "width")
        return fail(number, line, kStartFirst);
    // Markers and width changes leave the kicker in place for the gap after them.
    if (word != "gap" && word != "checkpoint" && word != "boxes" && word != "width")
        kickerRadius = 0;
    if (word == "straight") {
        if (auto s = needExactly(1, "straight LENGTH"); !s) return s;
        if (args[0] <= 0 || args[0] > 1000) return fail(number, line, "length from 0 to 1000");
        if (b.pieces() == 0 && args[0] < kSpawnRoom)
            return fail(number, line,
                        "the first straight must be at least 12 m long (the spawn stands on it)");
        b.straight(args[0]);
    } else if (word == "bridge") {
        if (auto s = needExactly(2, "bridge LENGTH WIDTH"); !s) return s;
        if (args[0] <= 0 || args[0] > 1000 || args[1] < 2.5f || args[1] > 40)
            return fail(number, line, "length from 0 to 1000, width from 2.5 to 40");
        // The builder puts the former road width back afterwards, so this width holds for the
        // bridge alone.
        b.bridge(args[0], args[1]);
    } else if (word == "curve") {
        if (auto s = needExactly(2, "curve DEGREES RADIUS"); !s) return s;
        // The sign gives the direction, positive turning right, so only the size is limited.
        if (std::abs(args[0]) < 1 || std::abs(args[0]) > 360)
            return fail(number, line, "degrees from 1 to 360");
        // The radius runs to the road's centre. At the limit, a 10 m road on a 10 m radius, the
        // inner edge still keeps a radius of 5 m, which leaves the inside rail a positive length.
        if (args[1] < b.width() || args[1] > 2000)
            return fail(number, line, "radius from the road width to 2000");
        b.curve(args[0], args[1]);
    } else if (word == "ramp") {
        if (auto s = needExactly(2, "ramp LENGTH RISE"); !s) return s;
        if (args[0] <= 0 || args[0] > 1000) return fail(number, line, "length from 0 to 1000");
        // A negative rise leads down. The cosine profile is steepest halfway, at pi/2 times the
        // average slope, so the limit of 0.6 means about 0.94 there, or 43 degrees.
        if (std::abs(args[1]) > args[0] * 0.6f)
            return fail(number, line, "rise at most 0.6 of the length");
        b.ramp(args[0], args[1]);
    } else if (word == "kicker") {
        if (auto s = needExactly(2, "kicker LENGTH DEGREES"); !s) return s;
        if (args[0] <= 0 || args[0] > 100) return fail(number, line, "length from 0 to 100");
        if (args[1] <= 0 || args[1] > 30) return fail(number, line, "degrees from 0 to 30");
        b.kicker(args[0], args[1]);
        // The pitch follows a smoothstep, which changes fastest halfway. For "kicker 8 12" the arc
        // radius is 8 / 0.209 = 38.2 m, and a bend 1.5 times as tight gives 25.5 m.
        kickerRadius = args[0] / (kKickerBend * glm::radians(args[1]));
    } else if (word == "gap") {
        if (auto s = need(2, 3, "gap LENGTH DROP [LANDING]"); !s) return s;
        if (args[0] <= 0 || args[0] > 40) return fail(number, line, "gap length from 0 to 40");
        if (args[1] < -10 || args[1] > 30) return fail(number, line, "drop from -10 to 30");
        // pieceLength repeats this default of 30 m; the two must agree or the length budget goes
        // wrong.
        float landing = args.size() == 3 ? args[2] : 30.0f;
        if (landing < 20 || landing > 200)
            return fail(number, line, "landing length from 20 to 200");
        // Aims past the far edge by the margin, the same point where the builder ends the airborne
        // line. Decks and ramps leave a pitch of 0, so after them only a positive drop gives a
        // speed.
        float speed = takeOffSpeed(args[0] + kLandingMargin, args[1], b.lastPitch());
        if (speed <= 0)
            return fail(number, line,
                        "no take-off reaches the far side: put a kicker before the gap, or drop");
        // Following the bend at speed v takes an acceleration of v^2 / r: 15 m/s on a 25.5 m
        // radius needs about 8.8 m/s^2. A radius of 0 means no kicker leads into the gap.
        if (kickerRadius > 0 && speed * speed / kickerRadius > kVerticalAccel) {
            float radius = speed * speed / kVerticalAccel;
            // The radius formula solved for length, rounded up. The take-off speed depends on the
            // kicker's angle and not on its length, so lengthening it leaves the speed as it was.
            int least =
                static_cast<int>(std::ceil(radius * kKickerBend * glm::radians(b.lastPitch())));
            return fail(number, line,
                        "the kicker before it is too sharp for the take-off speed of " +
                            std::to_string(static_cast<int>(std::lround(speed))) +
                            " m/s: make it at least " + std::to_string(least) + " m long");
        }
        b.gap(args[0], args[1], landing, speed);
    } else if (word == "checkpoint") {
        if (auto s = needExactly(0, "checkpoint"); !s) return s;
        b.checkpoint();
    } else if (word == "width") {
        if (auto s = needExactly(1, "width METRES"); !s) return s;
        if (args[0] < 2.5f || args[0] > 40) return fail(number, line, "width from 2.5 to 40");
        b.setWidth(args[0]);
    } else if (word == "boxes") {
        if (auto s = needExactly(1, "boxes COUNT"); !s) return s;
        // The comparison with floor refuses counts such as 2.5, which the cast below would cut to
        // 2.
        if (args[0] < 1 || args[0] > 8 || args[0] != std::floor(args[0]))
            return fail(number, line, "a whole count from 1 to 8");
        b.boxes(static_cast<int>(args[0]));
    } else {
        return fail(number, line, "unknown piece \"" + word + "\"");
    }
    // Counted after the piece is built, since a failure discards the whole builder anyway. The
    // run-out that finish adds is not part of this sum.
    used.length += pieceLength(word, args);
    if (used.length > kMaxTrackLength)
        return fail(number, line,
                    "the track passes " + std::to_string(static_cast<int>(kMaxTrackLength)) +
                        " m, the most a level may be long");
    return {};
}

// In m/s^2. The builder's source has its own copy for curve speeds, so change both together.
constexpr float kGravity = 9.81f;

// Wording for the error messages only; it must follow the limits that inWorld tests.
const std::string kWorldBox = "x and z within 10000 m of the origin, y from -150 to 2000";

}  // namespace

// The floor itself is outside, while the other limits are inside. A NaN coordinate fails the
// comparisons and so counts as outside.
bool inWorld(Vec3 p) {
    return std::abs(p.x) <= kWorldHalfWidth && std::abs(p.z) <= kWorldHalfWidth &&
           p.y > kWorldFloor && p.y <= kWorldTop;
}

float takeOffSpeed(float distance, float drop, float degrees) {
    // Range over level ground from a lip `drop` above the landing: x tan(a) + drop =
    // g x^2 / (2 v^2 cos^2(a)).
    float a = glm::radians(std::max(degrees, 0.0f));
    // Zero or less means that even a straight flight along the lip's pitch does not pass above the
    // landing point, so no speed will do and 0 is returned. For 14 m, a drop of 2 and a level lip,
    // this is 4 and the speed sqrt(9.81 * 196 / 4), about 21.9 m/s.
    float denom = 2 * std::cos(a) * std::cos(a) * (distance * std::tan(a) + drop);
    if (denom <= 1e-4f) return 0;
    return std::sqrt(kGravity * distance * distance / denom);
}

engine::Result<Track> buildTrack(const std::vector<std::string>& lines, Vec3 start, float heading,
                                 const TrackStyle& style) {
    using Fail = engine::Result<Track>;
    // Blank and comment lines count towards this limit too.
    if (lines.size() > kMaxTrackLines)
        return Fail::failure("the track has " + std::to_string(lines.size()) +
                             " lines, more than the " + std::to_string(kMaxTrackLines) +
                             " a level may have");
    if (!inWorld(start)) return Fail::failure("the start is outside the world (" + kWorldBox + ")");
    TrackBuilder b(start, heading, style);
    float kickerRadius = 0;
    Budget used;
    int number = 0;
    for (const std::string& line : lines) {
        // Counts before the skip below, so that error numbers match the lines as given.
        ++number;
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (auto s = apply(b, line.substr(first), number, kickerRadius, used); !s)
            return Fail::failure(s.error());
    }
    // Reached when the lines hold nothing but blanks, comments and widths; a marker before the
    // first piece has already failed in apply.
    if (b.pieces() == 0) return engine::Result<Track>::failure("the track has no pieces");
    // Other pieces set the pitch back to 0, but markers do not, so a kicker followed by just a
    // checkpoint is refused as well.
    if (b.lastPitch() > 1)
        return engine::Result<Track>::failure(
            "the track ends on a kicker: a gap or a straight must follow it");
    // finish adds the run-out and end wall, so the bounds are complete only now. It also moves the
    // track out of `b`, which must not be used again.
    Track track = b.finish();
    // The bounds grow by half of each box's diagonal in every direction, so they reach somewhat
    // beyond the deck. Pillars are left out of them and may extend below the floor.
    if (!inWorld(track.min) || !inWorld(track.max))
        return Fail::failure("the track leaves the world (" + kWorldBox + ")");
    return track;
}

}  // namespace levelgen
