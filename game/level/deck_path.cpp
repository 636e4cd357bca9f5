#include "game/level/deck_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"

namespace game {

using engine::Vec3;

namespace {

// How the next piece joins the last: it begins at most this far back or ahead of where the
// last ends (the widest gap of our levels is 24 m), this far to either side, and turns at most
// this much.
constexpr float kJoinBehind = 4;     // metres
constexpr float kJoinAhead = 50;     // metres
constexpr float kJoinAside = 2.5f;   // metres
constexpr float kJoinClimb = 10;     // metres up or down
constexpr float kJoinTurn = 0.82f;   // cosine of the largest turn, about 35 degrees
constexpr float kOpenAir = 1.5f;     // metres between pieces that make a gap
constexpr float kDeckReach = 4;      // metres above the top that still count as on the deck
constexpr float kDeckBelow = 0.75f;  // metres below it (the car's origin sits low on a lip)

Vec3 level(Vec3 v) { return {v.x, 0, v.z}; }

Vec3 unitOr(Vec3 v, Vec3 fallback) {
    float n = glm::length(v);
    return n > 1e-5f ? v / n : fallback;
}

void collect(const engine::GameObject& object, std::vector<DeckPiece>& out) {
    if (object.tag() == "Concrete")
        if (const auto* box = object.getComponent<engine::BoxCollider>()) {
            const engine::Transform& t = object.transform();
            Vec3 half = box->size * 0.5f;
            Vec3 c = box->center;
            DeckPiece p;
            p.start = t.transformPoint(c + Vec3(0, half.y, -half.z));
            p.end = t.transformPoint(c + Vec3(0, half.y, half.z));
            p.width = glm::distance(t.transformPoint(c + Vec3(-half.x, 0, 0)),
                                    t.transformPoint(c + Vec3(half.x, 0, 0)));
            p.name = object.name();
            out.push_back(std::move(p));
        }
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), out);
}

// Nearest point of the segment a..b to p, as a share of the way (unclamped) and the point.
std::pair<float, Vec3> project(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-8f ? glm::dot(p - a, ab) / len2 : 0.0f;
    return {t, a + ab * std::clamp(t, 0.0f, 1.0f)};
}

}  // namespace

bool DeckPath::Fix::onDeck() const {
    return along >= 0 && along <= 1 && std::abs(lateral) <= halfWidth && height > -kDeckBelow &&
           height < kDeckReach;
}

DeckPath::DeckPath(std::vector<DeckPiece> pieces, Vec3 from) {
    if (pieces.empty()) return;
    std::vector<bool> used(pieces.size(), false);
    std::size_t current = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        float d = glm::distance(project(pieces[i].start, pieces[i].end, from).second, from);
        if (d < best) best = d, current = i;
    }
    for (;;) {
        used[current] = true;
        const DeckPiece& last = pieces[current];
        m_start.push_back(m_pieces.empty() ? 0.0f
                                           : m_start.back() + lengthOf(m_pieces.size() - 1) +
                                                 glm::distance(m_pieces.back().end, last.start));
        m_pieces.push_back(last);
        Vec3 f = unitOr(level(last.end - last.start), {0, 0, 1});
        std::size_t next = pieces.size();
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            if (used[j]) continue;
            Vec3 d = pieces[j].start - last.end;
            float ahead = glm::dot(level(d), f);
            float aside = glm::length(level(d) - f * ahead);
            Vec3 g = unitOr(level(pieces[j].end - pieces[j].start), f);
            if (ahead < -kJoinBehind || ahead > kJoinAhead || aside > kJoinAside ||
                std::abs(d.y) > kJoinClimb || glm::dot(f, g) < kJoinTurn)
                continue;
            if (float n = glm::length(d); n < nearest) nearest = n, next = j;
        }
        if (next == pieces.size()) break;
        current = next;
    }
}

DeckPath DeckPath::ofLevel(const LevelInfo& level, Vec3 from) {
    const engine::GameObject* root =
        level.EndPoint ? level.EndPoint->gameObject().parent() : nullptr;
    std::vector<DeckPiece> pieces;
    if (root) collect(*root, pieces);
    return DeckPath(std::move(pieces), from);
}

float DeckPath::lengthOf(std::size_t i) const {
    return glm::distance(m_pieces.at(i).start, m_pieces.at(i).end);
}

float DeckPath::length() const { return empty() ? 0 : m_start.back() + lengthOf(size() - 1); }

DeckPath::Fix DeckPath::locate(Vec3 position, std::size_t hint, std::size_t window) const {
    Fix fix;
    if (empty()) return fix;
    std::size_t from = hint > 3 ? hint - 3 : 0;
    std::size_t to = std::min(size(), hint + window + 1);
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = from; i < to; ++i) {
        const DeckPiece& p = m_pieces[i];
        auto [t, q] = project(p.start, p.end, position);
        Vec3 d = position - q;
        // Height counts for less than distance across: a car in the air above a piece is
        // still over it, while the piece of a bend beside it is not where it drives.
        float score = glm::length(level(d)) + 0.25f * std::abs(d.y);
        if (score >= best) continue;
        best = score;
        Vec3 f = forwardOf(i);
        Vec3 right = unitOr(glm::cross(Vec3(0, 1, 0), f), {1, 0, 0});
        fix.piece = i;
        fix.along = t;
        fix.distance = m_start[i] + std::clamp(t, 0.0f, 1.0f) * lengthOf(i);
        fix.lateral = glm::dot(level(d), right);
        fix.height = d.y;
        fix.halfWidth = p.width * 0.5f;
    }
    return fix;
}

std::optional<Vec3> DeckPath::directionAt(Vec3 position) const {
    if (empty()) return std::nullopt;
    return forwardOf(locate(position, 0, size()).piece);
}

std::size_t DeckPath::pieceAt(float distance) const {
    if (empty()) return 0;
    auto it = std::upper_bound(m_start.begin(), m_start.end(), distance);
    return it == m_start.begin() ? 0 : std::size_t(it - m_start.begin() - 1);
}

Vec3 DeckPath::pointAt(float distance) const {
    if (empty()) return {0, 0, 0};
    std::size_t i = pieceAt(distance);
    const DeckPiece& p = m_pieces[i];
    float into = distance - m_start[i];
    float len = lengthOf(i);
    if (into <= len || i + 1 == size())
        return p.start + (p.end - p.start) * (len > 1e-5f ? std::max(into, 0.0f) / len : 0.0f);
    // Over the gap to the next piece: the straight line across it.
    const Vec3 far = m_pieces[i + 1].start;
    float span = glm::distance(p.end, far);
    return p.end + (far - p.end) * (span > 1e-5f ? (into - len) / span : 0.0f);
}

Vec3 DeckPath::forwardOf(std::size_t i) const {
    const DeckPiece& p = m_pieces.at(i);
    return unitOr(level(p.end - p.start), {0, 0, 1});
}

float DeckPath::headingOf(std::size_t i) const {
    Vec3 f = forwardOf(i);
    return glm::degrees(std::atan2(f.x, f.z));
}

std::optional<DeckGap> DeckPath::gapAfter(std::size_t i) const {
    if (i + 1 >= size()) return std::nullopt;
    const DeckPiece& lip = m_pieces[i];
    const DeckPiece& far = m_pieces[i + 1];
    Vec3 d = far.start - lip.end;
    if (glm::length(d) < kOpenAir) return std::nullopt;
    Vec3 up = lip.end - lip.start;
    DeckGap gap;
    gap.length = glm::length(level(d));
    gap.drop = -d.y;
    gap.pitch = glm::degrees(std::atan2(up.y, glm::length(level(up))));
    return gap;
}

}  // namespace game
