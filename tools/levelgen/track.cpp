#include "tools/levelgen/track.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace levelgen {

namespace {

constexpr float kThickness = 0.5f;
constexpr float kGravity = 9.81f;
constexpr float kLineStep = 4.0f;       // metres between driving-line points
constexpr float kSpawnRoom = 12.0f;     // the first straight holds the car and a wall behind it
constexpr float kLandingMargin = 6.0f;  // metres past a gap's far edge that a jump aims at
constexpr float kRunUp = 60.0f;         // metres before a take-off driven at take-off speed
constexpr float kRunOut = 50.0f;        // deck past the end point, to stop on
constexpr float kSettle = 25.0f;        // metres before a ramp already driven at its speed
constexpr float kCoinSpacing = 45.0f;   // metres of line between groups of coins
// The most a bend in height may press the car down (or lift it) at the speed it is driven:
// more bottoms the softer cars out on the way up a kicker and floats them over a crest.
constexpr float kVerticalAccel = 3.0f;  // m/s²

Vec3 forwardOf(float headingDeg) {
    float h = glm::radians(headingDeg);
    return {std::sin(h), 0, std::cos(h)};
}

Vec3 rightOf(float headingDeg) {
    float h = glm::radians(headingDeg);
    return {std::cos(h), 0, -std::sin(h)};
}

float wrap360(float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); }

struct Cursor {
    Vec3 position;  // top of the deck, on the centre line
    float heading;
    float width;
    float lastPitch = 0;  // degrees up at the end of the last piece: the take-off angle of a gap
    float kickerRadius = 0;  // metres, of the kicker just built; 0 after any other piece
};

// What the builder knows about each driving-line point beyond what the autopilot needs.
struct PointInfo {
    float width = 0;
    bool bridge = false;
    bool runUp = false;
};

class Builder {
public:
    Builder(Vec3 start, float heading, const TrackStyle& style) : m_style(style) {
        m_cursor = {start, heading, style.width};
        m_track.spawn = {start + forwardOf(heading) * (kSpawnRoom * 0.5f) + Vec3(0, 0.1f, 0), heading};
        m_track.min = m_track.max = start;
        addBox(PieceKind::Wall, start + Vec3(0, 1.0f, 0) - forwardOf(heading) * 0.5f, heading, 0,
               {style.width + 1.2f, 1.0f, 1.0f});
    }

    engine::Status apply(const std::string& line, int number) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        std::vector<float> args;
        float v;
        while (in >> v) args.push_back(v);
        if (!in.eof()) return fail(number, line, "arguments must be numbers");
        auto need = [&](std::size_t least, std::size_t most, const char* usage) -> engine::Status {
            if (args.size() < least || args.size() > most)
                return fail(number, line, std::string("expected \"") + usage + "\"");
            return {};
        };
        auto needExactly = [&](std::size_t n, const char* usage) { return need(n, n, usage); };
        if (m_pieces == 0 && word != "straight" && word != "width")
            return fail(number, line, "the track must start with a straight (the spawn stands on it)");
        // Markers and width changes leave the kicker in place for the gap after them.
        if (word != "gap" && word != "checkpoint" && word != "boxes" && word != "width") m_cursor.kickerRadius = 0;
        if (word == "straight") {
            if (auto s = needExactly(1, "straight LENGTH"); !s) return s;
            if (args[0] <= 0 || args[0] > 1000) return fail(number, line, "length from 0 to 1000");
            if (m_pieces == 0 && args[0] < kSpawnRoom)
                return fail(number, line, "the first straight must be at least 12 m long (the spawn stands on it)");
            straight(args[0], PieceKind::Road);
        } else if (word == "bridge") {
            if (auto s = needExactly(2, "bridge LENGTH WIDTH"); !s) return s;
            if (args[0] <= 0 || args[0] > 1000 || args[1] < 2.5f || args[1] > 40)
                return fail(number, line, "length from 0 to 1000, width from 2.5 to 40");
            bridge(args[0], args[1]);
        } else if (word == "curve") {
            if (auto s = needExactly(2, "curve DEGREES RADIUS"); !s) return s;
            if (std::abs(args[0]) < 1 || std::abs(args[0]) > 360) return fail(number, line, "degrees from 1 to 360");
            if (args[1] < m_cursor.width || args[1] > 2000)
                return fail(number, line, "radius from the road width to 2000");
            curve(args[0], args[1]);
        } else if (word == "ramp") {
            if (auto s = needExactly(2, "ramp LENGTH RISE"); !s) return s;
            if (args[0] <= 0 || args[0] > 1000) return fail(number, line, "length from 0 to 1000");
            if (std::abs(args[1]) > args[0] * 0.6f) return fail(number, line, "rise at most 0.6 of the length");
            ramp(args[0], args[1]);
        } else if (word == "kicker") {
            if (auto s = needExactly(2, "kicker LENGTH DEGREES"); !s) return s;
            if (args[0] <= 0 || args[0] > 100) return fail(number, line, "length from 0 to 100");
            if (args[1] <= 0 || args[1] > 30) return fail(number, line, "degrees from 0 to 30");
            kicker(args[0], args[1]);
            m_cursor.kickerRadius = args[0] / (1.5f * glm::radians(args[1]));
        } else if (word == "gap") {
            if (auto s = need(2, 3, "gap LENGTH DROP [LANDING]"); !s) return s;
            if (args[0] <= 0 || args[0] > 40) return fail(number, line, "gap length from 0 to 40");
            if (args[1] < -10 || args[1] > 30) return fail(number, line, "drop from -10 to 30");
            float landing = args.size() == 3 ? args[2] : 30.0f;
            if (landing < 20 || landing > 200) return fail(number, line, "landing length from 20 to 200");
            float speed = takeOffSpeed(args[0] + kLandingMargin, args[1], m_cursor.lastPitch);
            if (speed <= 0)
                return fail(number, line, "no take-off reaches the far side: put a kicker before the gap, or drop");
            if (m_cursor.kickerRadius > 0 && speed * speed / m_cursor.kickerRadius > kVerticalAccel) {
                float radius = speed * speed / kVerticalAccel;
                int least = static_cast<int>(std::ceil(radius * 1.5f * glm::radians(m_cursor.lastPitch)));
                return fail(number, line, "the kicker before it is too sharp for the take-off speed of " +
                                              std::to_string(static_cast<int>(std::lround(speed))) +
                                              " m/s: make it at least " + std::to_string(least) + " m long");
            }
            gap(args[0], args[1], landing, speed);
        } else if (word == "checkpoint") {
            if (auto s = needExactly(0, "checkpoint"); !s) return s;
            m_track.checkpoints.push_back({m_cursor.position, m_cursor.heading});
            m_track.checkpointWidths.push_back(m_cursor.width);
        } else if (word == "width") {
            if (auto s = needExactly(1, "width METRES"); !s) return s;
            if (args[0] < 2.5f || args[0] > 40) return fail(number, line, "width from 2.5 to 40");
            m_cursor.width = args[0];
        } else if (word == "boxes") {
            if (auto s = needExactly(1, "boxes COUNT"); !s) return s;
            if (args[0] < 1 || args[0] > 8 || args[0] != std::floor(args[0]))
                return fail(number, line, "a whole count from 1 to 8");
            boxes(static_cast<int>(args[0]));
        } else {
            return fail(number, line, "unknown piece \"" + word + "\"");
        }
        return {};
    }

    engine::Result<Track> finish() {
        if (m_pieces == 0) return engine::Result<Track>::failure("the track has no pieces");
        if (m_cursor.lastPitch > 1)
            return engine::Result<Track>::failure("the track ends on a kicker: a gap or a straight must follow it");
        m_track.end = {m_cursor.position, m_cursor.heading};
        m_track.endWidth = m_cursor.width;
        m_endPoint = m_track.line.size();
        straight(kRunOut, PieceKind::Road);
        addBox(PieceKind::Wall, m_cursor.position + Vec3(0, 1.0f, 0) + forwardOf(m_cursor.heading) * 0.5f,
               m_cursor.heading, 0, {m_cursor.width + 1.2f, 1.0f, 1.0f});
        m_track.line.back().speed = 0;
        placeCoins();
        placeTrafficRoute();
        return std::move(m_track);
    }

private:
    engine::Status fail(int number, const std::string& line, const std::string& what) {
        return engine::Status::failure("track line " + std::to_string(number) + " \"" + line + "\": " + what);
    }

    void grow(Vec3 p) {
        m_track.min = glm::min(m_track.min, p);
        m_track.max = glm::max(m_track.max, p);
    }

    void addBox(PieceKind kind, Vec3 topCenter, float headingDeg, float pitchDeg, Vec3 size) {
        Quat rot = engine::quatFromEuler({pitchDeg, headingDeg, 0});
        Vec3 up = rot * Vec3(0, 1, 0);
        Piece p;
        p.kind = kind;
        p.center = topCenter - up * (size.y * 0.5f);
        p.rotation = rot;
        p.size = size;
        if (kind == PieceKind::Road || kind == PieceKind::Ramp || kind == PieceKind::Bridge) p.tone = m_tone++ % 2;
        m_track.pieces.push_back(p);
        if (kind == PieceKind::Pillar) return;
        float reach = 0.5f * glm::length(size);
        grow(p.center + Vec3(reach));
        grow(p.center - Vec3(reach));
    }

    void addRails(Vec3 topCenter, float headingDeg, float pitchDeg, float length, float width) {
        if (!m_style.rails) return;
        Quat rot = engine::quatFromEuler({pitchDeg, headingDeg, 0});
        Vec3 right = rot * Vec3(1, 0, 0);
        Vec3 up = rot * Vec3(0, 1, 0);
        for (float side : {-1.0f, 1.0f}) {
            Vec3 c = topCenter + right * (side * (width * 0.5f + 0.3f)) + up * 0.8f;
            addBox(PieceKind::Rail, c, headingDeg, pitchDeg, {0.6f, 0.8f, length});
        }
    }

    // Pillars stand every `pillarSpacing` metres of deck travelled, under the deck's centre.
    void advancePillars(Vec3 from, Vec3 to) {
        if (m_style.pillarSpacing <= 0) return;
        float length = glm::length(to - from);
        while (m_nextPillar <= m_travelled + length) {
            float t = (m_nextPillar - m_travelled) / std::max(length, 1e-3f);
            Vec3 top = glm::mix(from, to, t) - Vec3(0, kThickness + 0.2f, 0);
            float side = std::clamp(m_cursor.width * 0.25f, 1.2f, 2.5f);
            addBox(PieceKind::Pillar, top, m_cursor.heading, 0, {side, m_style.pillarDepth, side});
            m_nextPillar += m_style.pillarSpacing;
        }
        m_travelled += length;
    }

    void addLine(Vec3 from, Vec3 to, float speed, bool airborne = false, bool bridge = false) {
        float length = glm::length(to - from);
        int steps = std::max(1, static_cast<int>(std::ceil(length / kLineStep)));
        for (int i = 1; i <= steps; ++i) {
            Vec3 p = glm::mix(from, to, float(i) / float(steps));
            m_track.line.push_back({p, speed, airborne});
            m_info.push_back({m_cursor.width, bridge, false});
        }
    }

    void straight(float length, PieceKind kind, bool rails = true) {
        Vec3 f = forwardOf(m_cursor.heading);
        Vec3 top = m_cursor.position + f * (length * 0.5f);
        addBox(kind, top, m_cursor.heading, 0, {m_cursor.width, kThickness, length + 0.05f});
        if (rails) addRails(top, m_cursor.heading, 0, length, m_cursor.width);
        bool bridge = kind == PieceKind::Bridge;
        float speed = bridge ? m_style.cruise * 0.8f : m_style.cruise;
        Vec3 next = m_cursor.position + f * length;
        addLine(m_cursor.position, next, speed, false, bridge);
        advancePillars(m_cursor.position, next);
        m_cursor.position = next;
        m_cursor.lastPitch = 0;
        ++m_pieces;
    }

    void bridge(float length, float width) {
        float keep = m_cursor.width;
        m_cursor.width = width;
        Vec3 from = m_cursor.position;
        straight(length, PieceKind::Bridge, false);
        if (m_style.failZones) {
            Vec3 f = forwardOf(m_cursor.heading);
            Vec3 center = from + f * (length * 0.5f) - Vec3(0, 4.5f, 0);
            m_track.failZones.push_back({center, m_cursor.heading, {width + 24, 4, length}});
        }
        m_cursor.width = keep;
    }

    void curve(float degrees, float radius) {
        float arc = glm::radians(std::abs(degrees)) * radius;
        int n = std::max({2, static_cast<int>(std::ceil(std::abs(degrees) / 7.5f)), static_cast<int>(std::ceil(arc / 8.0f))});
        float step = degrees / float(n);
        float chord = 2 * radius * std::sin(glm::radians(std::abs(step)) * 0.5f);
        // The outer edge of a chord leaves a wedge open; overlap the boxes to close it.
        float overlap = m_cursor.width * std::tan(glm::radians(std::abs(step)) * 0.5f);
        float railLength = chord * (radius + m_cursor.width * 0.5f + 0.6f) / radius + 0.2f;
        float speed = std::min(m_style.cruise, 0.75f * std::sqrt(kGravity * radius));
        for (int i = 0; i < n; ++i) {
            float mid = m_cursor.heading + step * 0.5f;
            Vec3 f = forwardOf(mid);
            Vec3 top = m_cursor.position + f * (chord * 0.5f);
            addBox(PieceKind::Road, top, mid, 0, {m_cursor.width, kThickness, chord + overlap});
            addRails(top, mid, 0, railLength, m_cursor.width);
            Vec3 next = m_cursor.position + f * chord;
            addLine(m_cursor.position, next, speed);
            advancePillars(m_cursor.position, next);
            m_cursor.position = next;
            m_cursor.heading += step;
        }
        m_cursor.heading = wrap360(m_cursor.heading);
        m_cursor.lastPitch = 0;
        ++m_pieces;
    }

    // A bent deck: short pitched boxes between consecutive profile points (distance ahead,
    // height), so the kinks between them stay small at speed, with rails along chords of a few
    // of them. Profiles start at (0, 0).
    void profile(const std::vector<glm::vec2>& points, float speed) {
        Vec3 f = forwardOf(m_cursor.heading);
        Vec3 origin = m_cursor.position;
        auto at = [&](const glm::vec2& p) { return origin + f * p.x + Vec3(0, p.y, 0); };
        auto pitchOf = [](glm::vec2 d) { return -glm::degrees(std::atan2(d.y, d.x)); };  // negative lifts the nose
        for (std::size_t i = 1; i < points.size(); ++i) {
            glm::vec2 d = points[i] - points[i - 1];
            Vec3 top = (at(points[i - 1]) + at(points[i])) * 0.5f;
            addBox(PieceKind::Ramp, top, m_cursor.heading, pitchOf(d), {m_cursor.width, kThickness, glm::length(d) + 0.06f});
            addLine(at(points[i - 1]), at(points[i]), speed);
            advancePillars(at(points[i - 1]), at(points[i]));
        }
        constexpr std::size_t kRailSpan = 4;
        for (std::size_t i = 0; i + 1 < points.size(); i += kRailSpan) {
            std::size_t j = std::min(points.size() - 1, i + kRailSpan);
            glm::vec2 d = points[j] - points[i];
            addRails((at(points[i]) + at(points[j])) * 0.5f, m_cursor.heading, pitchOf(d), glm::length(d) + 0.1f,
                     m_cursor.width);
        }
        glm::vec2 last = points.back() - points[points.size() - 2];
        m_cursor.position = at(points.back());
        m_cursor.lastPitch = glm::degrees(std::atan2(last.y, last.x));
        ++m_pieces;
    }

    // A ramp eases in and out (a half cosine in height), so the suspension takes it; it is
    // driven no faster than its bends at the foot and the crest allow.
    void ramp(float length, float rise) {
        int n = std::max(6, static_cast<int>(std::ceil(length / 2.5f)));
        std::vector<glm::vec2> points;
        for (int i = 0; i <= n; ++i) {
            float t = float(i) / float(n);
            points.push_back({length * t, rise * (1 - std::cos(glm::pi<float>() * t)) * 0.5f});
        }
        float tightest = 2 * length * length / (std::max(std::abs(rise), 1e-3f) * glm::pi<float>() * glm::pi<float>());
        float speed = std::min(m_style.cruise, std::sqrt(kVerticalAccel * tightest));
        settleBefore(speed);
        profile(points, speed);
        m_cursor.lastPitch = 0;
    }

    // A kicker bends up from level to its lip angle, the bend easing in and out (the pitch
    // follows a smoothstep along it), so the car is neither jolted at its foot nor flipped at its
    // lip; its tightest bend, halfway, is 1.5 times that of a circular arc of the same length.
    void kicker(float length, float degrees) {
        m_track.forcePads.push_back({m_cursor.position - forwardOf(m_cursor.heading) * 12.0f, m_cursor.heading});
        int n = std::max(6, static_cast<int>(std::ceil(length / 1.5f)));
        std::vector<glm::vec2> points{{0, 0}};
        float step = length / float(n);
        for (int i = 0; i < n; ++i) {
            float t = (float(i) + 0.5f) / float(n);
            float pitch = glm::radians(degrees) * t * t * (3 - 2 * t);
            points.push_back(points.back() + glm::vec2(std::cos(pitch), std::sin(pitch)) * step);
        }
        profile(points, m_style.cruise);
        m_cursor.lastPitch = degrees;
    }

    void gap(float length, float drop, float landing, float speed) {
        holdRunUp(speed);
        Vec3 f = forwardOf(m_cursor.heading);
        Vec3 lip = m_cursor.position;
        Vec3 far = lip + f * length - Vec3(0, drop, 0);
        addLine(lip, far + f * kLandingMargin, speed, true);
        if (m_style.failZones) {
            float top = std::min(lip.y, far.y) - 3.0f;
            Vec3 center = (lip + far) * 0.5f;
            center.y = top - 2.0f;
            m_track.failZones.push_back({center, m_cursor.heading, {m_cursor.width + 12, 4, length}});
        }
        // The landing deck starts at the far edge; the line's landing points already cover its
        // first metres.
        m_cursor.position = far;
        Vec3 top = far + f * (landing * 0.5f);
        addBox(PieceKind::Road, top, m_cursor.heading, 0, {m_cursor.width, kThickness, landing + 0.05f});
        addRails(top, m_cursor.heading, 0, landing, m_cursor.width);
        Vec3 next = far + f * landing;
        addLine(far + f * kLandingMargin, next, m_style.cruise);
        advancePillars(far, next);
        m_cursor.position = next;
        m_cursor.lastPitch = 0;
        ++m_pieces;
    }

    // A car that is still braking as it reaches a ramp pitches on its springs just as the ramp
    // presses them: the last metres before one are driven at the ramp's speed already.
    void settleBefore(float speed) {
        float covered = 0;
        for (std::size_t i = m_track.line.size(); i-- > 0 && covered < kSettle;) {
            if (m_track.line[i].airborne) break;
            m_track.line[i].speed = std::min(m_track.line[i].speed, speed);
            if (i > 0) covered += glm::length(m_track.line[i].position - m_track.line[i - 1].position);
        }
    }

    // The run-up to a jump is driven at the take-off speed, neither faster nor slower.
    void holdRunUp(float speed) {
        float covered = 0;
        for (std::size_t i = m_track.line.size(); i-- > 0 && covered < kRunUp;) {
            if (m_track.line[i].airborne) break;
            m_track.line[i].speed = speed;
            m_info[i].runUp = true;
            if (i > 0) covered += glm::length(m_track.line[i].position - m_track.line[i - 1].position);
        }
    }

    void boxes(int count) {
        Vec3 r = rightOf(m_cursor.heading);
        float spacing = std::min(1.6f, (m_cursor.width - 1) / float(count));
        for (int i = 0; i < count; ++i) {
            float offset = (float(i) - float(count - 1) * 0.5f) * spacing;
            m_track.boxes.push_back({m_cursor.position + r * offset, m_cursor.heading});
        }
    }

    static float headingBetween(Vec3 a, Vec3 b) {
        Vec3 d = b - a;
        return wrap360(glm::degrees(std::atan2(d.x, d.z)));
    }

    // Groups of three coins on the driving line where the car is on the deck, away from the
    // start, the run-ups and the run-out.
    void placeCoins() {
        const auto& line = m_track.line;
        float travelled = 0;
        float next = 40;
        for (std::size_t i = 1; i < line.size(); ++i) {
            travelled += glm::length(line[i].position - line[i - 1].position);
            if (travelled < next) continue;
            if (i + 3 >= m_endPoint) break;
            bool clear = true;
            for (std::size_t k = i; k < std::min(line.size(), i + 4); ++k)
                clear = clear && !line[k].airborne && !m_info[k].runUp;
            if (!clear) continue;
            for (std::size_t k = i; k < i + 3 && k + 1 < line.size(); ++k) {
                m_track.coins.push_back(
                    {line[k].position + Vec3(0, 1.0f, 0), headingBetween(line[k].position, line[k + 1].position)});
            }
            next = travelled + kCoinSpacing;
        }
    }

    // The first stretch a car can lap on its own side of the road: up to the first jump,
    // bridge or narrow deck.
    void placeTrafficRoute() {
        const auto& line = m_track.line;
        float sinceLast = 1e9f;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i].airborne || m_info[i].runUp || m_info[i].bridge || m_info[i].width < 8) break;
            if (i > 0) sinceLast += glm::length(line[i].position - line[i - 1].position);
            if (sinceLast < 20) continue;
            float heading = headingBetween(line[i].position, line[i + 1].position);
            m_track.trafficRoute.push_back({line[i].position + rightOf(heading) * (m_info[i].width * 0.25f), heading});
            sinceLast = 0;
        }
        if (m_track.trafficRoute.size() < 3) m_track.trafficRoute.clear();
    }

    TrackStyle m_style;
    Cursor m_cursor;
    Track m_track;
    std::vector<PointInfo> m_info;
    std::size_t m_endPoint = 0;  // line points before the end point
    int m_pieces = 0;
    int m_tone = 0;
    float m_travelled = 0;
    float m_nextPillar = 20;
};

}  // namespace

float takeOffSpeed(float distance, float drop, float degrees) {
    // Range over level ground from a lip `drop` above the landing: x tan(a) + drop =
    // g x^2 / (2 v^2 cos^2(a)).
    float a = glm::radians(std::max(degrees, 0.0f));
    float denom = 2 * std::cos(a) * std::cos(a) * (distance * std::tan(a) + drop);
    if (denom <= 1e-4f) return 0;
    return std::sqrt(kGravity * distance * distance / denom);
}

engine::Result<Track> buildTrack(const std::vector<std::string>& lines, Vec3 start, float heading,
                                 const TrackStyle& style) {
    Builder b(start, heading, style);
    int number = 0;
    for (const std::string& line : lines) {
        ++number;
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (auto s = b.apply(line.substr(first), number); !s) return engine::Result<Track>::failure(s.error());
    }
    return b.finish();
}

}  // namespace levelgen
