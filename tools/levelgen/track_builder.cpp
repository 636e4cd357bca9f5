#include "tools/levelgen/track_builder.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

constexpr float kThickness = 0.5f;  // metres, of the deck boxes
constexpr float kGravity = 9.81f;
constexpr float kLineStep = 4.0f;        // metres between driving-line points
constexpr float kRunUp = 60.0f;          // metres before a take-off driven at take-off speed
constexpr float kRunOut = 50.0f;         // deck past the end point, to stop on
constexpr float kSettle = 25.0f;         // metres before a ramp already driven at its speed
constexpr float kCoinSpacing = 45.0f;    // metres of line between groups of coins
constexpr float kRailSetBack = 1.5f;     // metres: the inside rail's end 10 cm behind the last face
constexpr float kRailReachAhead = 1.7f;  // metres a rail runs on past the deck it lines

}  // namespace

TrackBuilder::TrackBuilder(Vec3 start, float heading, const TrackStyle& style) : m_style(style) {
    m_cursor = {start, heading, style.width};
    m_track.spawn = {start + forwardOf(heading) * (kSpawnRoom * 0.5f) + Vec3(0, 0.1f, 0), heading};
    m_track.min = m_track.max = start;
    addBox(PieceKind::Wall, start + Vec3(0, 1.0f, 0) - forwardOf(heading) * 0.5f, heading, 0,
           {style.width + 1.2f, 1.0f, 1.0f});
}

void TrackBuilder::grow(Vec3 p) {
    m_track.min = glm::min(m_track.min, p);
    m_track.max = glm::max(m_track.max, p);
}

void TrackBuilder::addBox(PieceKind kind, Vec3 topCenter, float headingDeg, float pitchDeg,
                          Vec3 size) {
    Quat rot = engine::quatFromEuler({pitchDeg, headingDeg, 0});
    Vec3 up = rot * Vec3(0, 1, 0);
    Piece p;
    p.kind = kind;
    p.center = topCenter - up * (size.y * 0.5f);
    p.rotation = rot;
    p.size = size;
    if (kind == PieceKind::Road || kind == PieceKind::Ramp || kind == PieceKind::Bridge)
        p.tone = m_tone++ % 2;
    m_track.pieces.push_back(p);
    if (kind == PieceKind::Pillar) return;
    float reach = 0.5f * glm::length(size);
    grow(p.center + Vec3(reach));
    grow(p.center - Vec3(reach));
}

void TrackBuilder::addRails(Vec3 topCenter, float headingDeg, float pitchDeg, float length,
                            float width, float turn, float innerLength) {
    if (!m_style.rails) return;
    Quat rot = engine::quatFromEuler({pitchDeg, headingDeg, 0});
    Vec3 right = rot * Vec3(1, 0, 0);
    Vec3 up = rot * Vec3(0, 1, 0);
    Vec3 forward = rot * Vec3(0, 0, 1);
    for (float side : {-1.0f, 1.0f}) {
        // A car sliding along a rail sinks a few centimetres into its face, so the end face of
        // the next rail must lie well behind that face. Where the road turns away from the rail
        // (the inside of a bend) the next rail starts kRailSetBack after the joint, its face by
        // then turned well away; where it turns towards it (the outside), the next rail starts
        // kRailSetBack before the joint, behind the last face. Every rail reaches on past its
        // end over that stretch, behind the next face or, on the inside, turning away from it.
        const bool inner = turn * side > 0, outer = turn * side < 0;
        const float from = inner ? kRailSetBack : outer ? -kRailSetBack : 0.0f;
        const float ownLength = inner && innerLength > 0 ? innerLength : length;
        Vec3 c = topCenter + right * (side * (width * 0.5f + 0.3f)) + up * 0.8f +
                 forward * ((from + kRailReachAhead) * 0.5f);
        addBox(PieceKind::Rail, c, headingDeg, pitchDeg,
               {0.6f, 0.8f, ownLength - from + kRailReachAhead});
    }
    m_lastTurn = 0;
}

// Pillars stand every `pillarSpacing` metres of deck travelled, under the deck's centre.
void TrackBuilder::advancePillars(Vec3 from, Vec3 to) {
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

void TrackBuilder::addLine(Vec3 from, Vec3 to, float speed, bool airborne, bool bridge) {
    float length = glm::length(to - from);
    int steps = std::max(1, static_cast<int>(std::ceil(length / kLineStep)));
    for (int i = 1; i <= steps; ++i) {
        Vec3 p = glm::mix(from, to, float(i) / float(steps));
        m_track.line.push_back({p, speed, airborne});
        m_info.push_back({m_cursor.width, bridge, false});
    }
}

void TrackBuilder::deck(float length, PieceKind kind, bool rails) {
    Vec3 f = forwardOf(m_cursor.heading);
    Vec3 top = m_cursor.position + f * (length * 0.5f);
    addBox(kind, top, m_cursor.heading, 0, {m_cursor.width, kThickness, length + 0.05f});
    if (rails) addRails(top, m_cursor.heading, 0, length, m_cursor.width, m_lastTurn);
    bool bridge = kind == PieceKind::Bridge;
    float speed = bridge ? m_style.cruise * 0.8f : m_style.cruise;
    Vec3 next = m_cursor.position + f * length;
    addLine(m_cursor.position, next, speed, false, bridge);
    advancePillars(m_cursor.position, next);
    m_cursor.position = next;
    m_cursor.lastPitch = 0;
    ++m_pieces;
}

void TrackBuilder::straight(float length) {
    if (m_pieces == 0) m_track.firstStraight = length;
    deck(length, PieceKind::Road, true);
}

void TrackBuilder::checkpoint() {
    m_track.checkpoints.push_back({m_cursor.position, m_cursor.heading});
    m_track.checkpointWidths.push_back(m_cursor.width);
}

void TrackBuilder::bridge(float length, float width) {
    float keep = m_cursor.width;
    m_cursor.width = width;
    Vec3 from = m_cursor.position;
    deck(length, PieceKind::Bridge, false);
    if (m_style.failZones) {
        Vec3 f = forwardOf(m_cursor.heading);
        Vec3 center = from + f * (length * 0.5f) - Vec3(0, 4.5f, 0);
        m_track.failZones.push_back({center, m_cursor.heading, {width + 24, 4, length}});
    }
    m_cursor.width = keep;
}

void TrackBuilder::curve(float degrees, float radius) {
    float arc = glm::radians(std::abs(degrees)) * radius;
    int n = std::max({2, static_cast<int>(std::ceil(std::abs(degrees) / 7.5f)),
                      static_cast<int>(std::ceil(arc / 8.0f))});
    float step = degrees / float(n);
    float chord = 2 * radius * std::sin(glm::radians(std::abs(step)) * 0.5f);
    // The outer edge of a chord leaves a wedge open; overlap the boxes to close it.
    float overlap = m_cursor.width * std::tan(glm::radians(std::abs(step)) * 0.5f);
    // Each chord's outer rail reaches a little past the joints, so that its neighbours overlap
    // behind the face the car meets. On the inside of the bend that would poke each rail's end
    // out of the face into the road, a corner a car sliding along the rail catches on: there the
    // rail is the chord of its face exactly.
    float railLength = chord * (radius + m_cursor.width * 0.5f + 0.6f) / radius + 0.2f;
    float innerRailLength = chord * (radius - m_cursor.width * 0.5f) / radius;
    float speed = std::min(m_style.cruise, 0.75f * std::sqrt(kGravity * radius));
    for (int i = 0; i < n; ++i) {
        float mid = m_cursor.heading + step * 0.5f;
        Vec3 f = forwardOf(mid);
        Vec3 top = m_cursor.position + f * (chord * 0.5f);
        addBox(PieceKind::Road, top, mid, 0, {m_cursor.width, kThickness, chord + overlap});
        addRails(top, mid, 0, railLength, m_cursor.width, degrees, innerRailLength);
        Vec3 next = m_cursor.position + f * chord;
        addLine(m_cursor.position, next, speed);
        advancePillars(m_cursor.position, next);
        m_cursor.position = next;
        m_cursor.heading += step;
    }
    m_cursor.heading = wrap360(m_cursor.heading);
    m_cursor.lastPitch = 0;
    m_lastTurn = degrees;
    ++m_pieces;
}

// A bent deck: short pitched boxes between consecutive profile points (distance ahead,
// height), so the kinks between them stay small at speed, with rails along chords of a few
// of them. Profiles start at (0, 0).
void TrackBuilder::profile(const std::vector<glm::vec2>& points, float speed) {
    Vec3 f = forwardOf(m_cursor.heading);
    Vec3 origin = m_cursor.position;
    auto at = [&](const glm::vec2& p) { return origin + f * p.x + Vec3(0, p.y, 0); };
    auto pitchOf = [](glm::vec2 d) {
        return -glm::degrees(std::atan2(d.y, d.x));
    };  // negative lifts the nose
    for (std::size_t i = 1; i < points.size(); ++i) {
        glm::vec2 d = points[i] - points[i - 1];
        Vec3 top = (at(points[i - 1]) + at(points[i])) * 0.5f;
        addBox(PieceKind::Ramp, top, m_cursor.heading, pitchOf(d),
               {m_cursor.width, kThickness, glm::length(d) + 0.06f});
        addLine(at(points[i - 1]), at(points[i]), speed);
        advancePillars(at(points[i - 1]), at(points[i]));
    }
    constexpr std::size_t kRailSpan = 4;
    for (std::size_t i = 0; i + 1 < points.size(); i += kRailSpan) {
        std::size_t j = std::min(points.size() - 1, i + kRailSpan);
        glm::vec2 d = points[j] - points[i];
        addRails((at(points[i]) + at(points[j])) * 0.5f, m_cursor.heading, pitchOf(d),
                 glm::length(d) + 0.1f, m_cursor.width, m_lastTurn);
    }
    glm::vec2 last = points.back() - points[points.size() - 2];
    m_cursor.position = at(points.back());
    m_cursor.lastPitch = glm::degrees(std::atan2(last.y, last.x));
    ++m_pieces;
}

// A ramp eases in and out (a half cosine in height), so the suspension takes it; it is
// driven no faster than its bends at the foot and the crest allow.
void TrackBuilder::ramp(float length, float rise) {
    int n = std::max(6, static_cast<int>(std::ceil(length / 2.5f)));
    std::vector<glm::vec2> points;
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n);
        points.push_back({length * t, rise * (1 - std::cos(glm::pi<float>() * t)) * 0.5f});
    }
    float tightest = 2 * length * length /
                     (std::max(std::abs(rise), 1e-3f) * glm::pi<float>() * glm::pi<float>());
    float speed = std::min(m_style.cruise, std::sqrt(kVerticalAccel * tightest));
    settleBefore(speed);
    profile(points, speed);
    m_cursor.lastPitch = 0;
}

// A kicker bends up from level to its lip angle, the bend easing in and out (the pitch
// follows a smoothstep along it), so the car is neither jolted at its foot nor flipped at its
// lip; its tightest bend, halfway, is 1.5 times that of a circular arc of the same length.
void TrackBuilder::kicker(float length, float degrees) {
    m_track.forcePads.push_back(
        {m_cursor.position - forwardOf(m_cursor.heading) * 12.0f, m_cursor.heading});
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

void TrackBuilder::gap(float length, float drop, float landing, float speed) {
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
    addBox(PieceKind::Road, top, m_cursor.heading, 0,
           {m_cursor.width, kThickness, landing + 0.05f});
    addRails(top, m_cursor.heading, 0, landing, m_cursor.width, m_lastTurn);
    Vec3 next = far + f * landing;
    addLine(far + f * kLandingMargin, next, m_style.cruise);
    advancePillars(far, next);
    m_cursor.position = next;
    m_cursor.lastPitch = 0;
    ++m_pieces;
}

// A car that is still braking as it reaches a ramp pitches on its springs just as the ramp
// presses them: the last metres before one are driven at the ramp's speed already.
void TrackBuilder::settleBefore(float speed) {
    float covered = 0;
    for (std::size_t i = m_track.line.size(); i-- > 0 && covered < kSettle;) {
        if (m_track.line[i].airborne) break;
        m_track.line[i].speed = std::min(m_track.line[i].speed, speed);
        if (i > 0) covered += glm::length(m_track.line[i].position - m_track.line[i - 1].position);
    }
}

// The run-up to a jump is driven at the take-off speed, neither faster nor slower.
void TrackBuilder::holdRunUp(float speed) {
    float covered = 0;
    for (std::size_t i = m_track.line.size(); i-- > 0 && covered < kRunUp;) {
        if (m_track.line[i].airborne) break;
        m_track.line[i].speed = speed;
        m_info[i].runUp = true;
        if (i > 0) covered += glm::length(m_track.line[i].position - m_track.line[i - 1].position);
    }
}

void TrackBuilder::boxes(int count) {
    Vec3 r = rightOf(m_cursor.heading);
    float spacing = std::min(1.6f, (m_cursor.width - 1) / float(count));
    for (int i = 0; i < count; ++i) {
        float offset = (float(i) - float(count - 1) * 0.5f) * spacing;
        m_track.boxes.push_back({m_cursor.position + r * offset, m_cursor.heading});
    }
}

void TrackBuilder::bonus(BonusKind kind) {
    m_track.bonuses.push_back({{m_cursor.position, m_cursor.heading}, m_cursor.width, kind});
}

// Two rings over the line, a third and two thirds of the way, where the car is on the deck.
void TrackBuilder::placeRings() {
    const auto& line = m_track.line;
    float total = 0;
    for (std::size_t i = 1; i < m_endPoint; ++i)
        total += glm::length(line[i].position - line[i - 1].position);
    float travelled = 0;
    float next = total / 3;
    for (std::size_t i = 1; i + 1 < m_endPoint && m_track.rings.size() < 2; ++i) {
        travelled += glm::length(line[i].position - line[i - 1].position);
        if (travelled < next || line[i].airborne || line[i + 1].airborne) continue;
        m_track.rings.push_back(
            {line[i].position, headingBetween(line[i].position, line[i + 1].position)});
        m_track.ringWidths.push_back(m_info[i].width);
        next += total / 3;
    }
}

// Groups of three coins on the driving line where the car is on the deck, away from the
// start, the run-ups and the run-out.
void TrackBuilder::placeCoins() {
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
            m_track.coins.push_back({line[k].position + Vec3(0, 1.0f, 0),
                                     headingBetween(line[k].position, line[k + 1].position)});
        }
        next = travelled + kCoinSpacing;
    }
}

// The first stretch a car can lap on its own side of the road: up to the first jump,
// bridge or narrow deck.
void TrackBuilder::placeTrafficRoute() {
    const auto& line = m_track.line;
    float sinceLast = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i].airborne || m_info[i].runUp || m_info[i].bridge || m_info[i].width < 8) break;
        if (i > 0) sinceLast += glm::length(line[i].position - line[i - 1].position);
        if (sinceLast < 20) continue;
        float heading = headingBetween(line[i].position, line[i + 1].position);
        m_track.trafficRoute.push_back(
            {line[i].position + rightOf(heading) * (m_info[i].width * 0.25f), heading});
        m_track.trafficWidths.push_back(m_info[i].width);
        sinceLast = 0;
    }
    if (m_track.trafficRoute.size() < 3) {
        m_track.trafficRoute.clear();
        m_track.trafficWidths.clear();
    }
}

Track TrackBuilder::finish() {
    m_track.end = {m_cursor.position, m_cursor.heading};
    m_track.endWidth = m_cursor.width;
    m_endPoint = m_track.line.size();
    deck(kRunOut, PieceKind::Road, true);
    addBox(PieceKind::Wall,
           m_cursor.position + Vec3(0, 1.0f, 0) + forwardOf(m_cursor.heading) * 0.5f,
           m_cursor.heading, 0, {m_cursor.width + 1.2f, 1.0f, 1.0f});
    m_track.line.back().speed = 0;
    placeCoins();
    placeTrafficRoute();
    placeRings();
    const Pose& spawn = m_track.spawn;
    m_track.signpost = {spawn.position + forwardOf(spawn.heading) * 4.0f +
                            rightOf(spawn.heading) * (m_style.width * 0.5f + 2.0f) -
                            Vec3(0, 0.1f, 0),
                        spawn.heading};
    return std::move(m_track);
}

}  // namespace levelgen
