/*
 * Turns a list of route points into a line that can be queried by distance. The constructor sums
 * distances forward, then works allowed speeds out backward; the queries change nothing, so they
 * may come in any order. locate turns a world position into a distance, which pointAt, headingAt,
 * speedAt and airborneAt take. With fewer than two points the plan is empty and the queries return
 * neutral answers.
 */
#include "game/level/route_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"

namespace game {

using engine::Vec3;

RoutePlan::RoutePlan(const std::vector<RoutePoint>& points, float braking) : m_points(points) {
    m_distance.resize(m_points.size(), 0);
    for (std::size_t i = 1; i < m_points.size(); ++i)
        m_distance[i] =
            m_distance[i - 1] + glm::length(m_points[i].position - m_points[i - 1].position);
    m_allowed.resize(m_points.size(), 0);
    float next = std::numeric_limits<float>::max();
    // Runs backward because the speed at a point depends on the one already settled after it: v² =
    // next² + 2 * braking * gap. With braking 4, a stop 8 m ahead allows sqrt(0 + 2 * 4 * 8) = 8
    // m/s, so a wanted 20 becomes 8.
    for (std::size_t i = m_points.size(); i-- > 0;) {
        float wanted = std::max(0.0f, m_points[i].speed);
        if (i + 1 < m_points.size()) {
            float gap = m_distance[i + 1] - m_distance[i];
            // Nothing brakes in the air: a slow point past a gap must be reached by braking
            // before the take-off, which the run-up's own speed already sees to.
            float reach =
                m_points[i + 1].airborne ? next : std::sqrt(next * next + 2 * braking * gap);
            wanted = std::min(wanted, reach);
        }
        m_allowed[i] = wanted;
        next = wanted;
    }
}

RoutePlan::Fix RoutePlan::locate(Vec3 position, std::size_t hint, std::size_t window) const {
    Fix best;
    if (empty()) return best;
    float bestScore = std::numeric_limits<float>::max();
    std::size_t first = hint > 2 ? hint - 2 : 0;
    std::size_t last = std::min(m_points.size() - 1, hint + window);
    for (std::size_t i = first; i < last; ++i) {
        Vec3 a = m_points[i].position, b = m_points[i + 1].position;
        Vec3 ab = b - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 1e-6f ? std::clamp(glm::dot(position - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        Vec3 d = position - (a + ab * t);
        // Height counts for more, so a deck passing above or below is not taken for this one.
        float score = d.x * d.x + d.z * d.z + 4 * d.y * d.y;
        if (score < bestScore) {
            bestScore = score;
            best.segment = i;
            best.distance = m_distance[i] + std::sqrt(len2) * t;
            best.offset = std::sqrt(d.x * d.x + d.z * d.z);
        }
    }
    return best;
}

// Picks the segment holding a distance: with points at 0, 10 and 25 m, 10 gives segment 1, and 30
// is held to the last segment, also 1. It needs two points or more, as size() - 2 would wrap, so
// callers check empty() first.
std::size_t RoutePlan::segmentAt(float distance) const {
    auto it = std::upper_bound(m_distance.begin(), m_distance.end(), distance);
    std::size_t i =
        it == m_distance.begin() ? 0 : static_cast<std::size_t>(it - m_distance.begin()) - 1;
    return std::min(i, m_points.size() - 2);
}

Vec3 RoutePlan::pointAt(float distance) const {
    if (empty()) return m_points.empty() ? Vec3(0) : m_points.front().position;
    std::size_t i = segmentAt(distance);
    float span = m_distance[i + 1] - m_distance[i];
    float t = span > 1e-6f ? std::clamp((distance - m_distance[i]) / span, 0.0f, 1.0f) : 0.0f;
    // Past the end the line goes on straight, so a look-ahead beyond it still has a direction.
    if (distance > length()) t = 1 + (distance - length()) / std::max(span, 1e-3f);
    // With t above 1 mix extrapolates: 3 m past a last segment of 15 m gives t = 1.2.
    return glm::mix(m_points[i].position, m_points[i + 1].position, t);
}

float RoutePlan::speedAt(float distance) const {
    if (empty()) return 0;
    if (distance >= length()) return m_allowed.back();
    std::size_t i = segmentAt(std::max(distance, 0.0f));
    float span = m_distance[i + 1] - m_distance[i];
    float t = span > 1e-6f ? std::clamp((distance - m_distance[i]) / span, 0.0f, 1.0f) : 0.0f;
    return m_allowed[i] + (m_allowed[i + 1] - m_allowed[i]) * t;
}

bool RoutePlan::airborneAt(float distance) const {
    if (empty()) return false;
    std::size_t i = segmentAt(std::max(distance, 0.0f));
    return m_points[i + 1].airborne;
}

// Looks only at direct children of the end point's parent; the first route found wins, and no end
// point or no parent gives null.
AutopilotRoute* levelRoute(const LevelInfo& level) {
    engine::GameObject* content = level.EndPoint ? level.EndPoint->gameObject().parent() : nullptr;
    for (std::size_t i = 0; content && i < content->childCount(); ++i)
        if (auto* route = content->child(i)->getComponent<AutopilotRoute>()) return route;
    return nullptr;
}

std::optional<Vec3> headingAlong(const std::vector<RoutePoint>& line, Vec3 position) {
    // The braking value of 1 does not affect headings, and the window below spans the whole line,
    // so the closest point may lie anywhere on it.
    RoutePlan plan(line, 1);
    if (plan.empty()) return std::nullopt;
    return plan.headingAt(plan.locate(position, 0, line.size()).distance);
}

std::optional<Vec3> RoutePlan::headingAt(float distance) const {
    // A one-metre chord gives the direction; past the end it still works because pointAt carries
    // on straight.
    Vec3 way = pointAt(distance + 1) - pointAt(distance);
    way.y = 0;
    if (glm::length(way) < 1e-4f) return std::nullopt;
    return glm::normalize(way);
}

}  // namespace game
