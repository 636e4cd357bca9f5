/*
 * Turns the contact points of sliding wheels into a queue of fading stripe pieces. extend()
 * appends to the queue and lift() breaks a track, while onUpdate() ages what is there by the
 * frame's time. With the effects off, extend() lays nothing and the next update empties the queue.
 */
#include "platform/render/skid_marks.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/render.h"

namespace engine {

void SkidMarks::describe(ComponentTable<SkidMarks>& t) {
    t.field("width", &SkidMarks::width);
    t.field("pieceLength", &SkidMarks::pieceLength);
    t.field("lifetime", &SkidMarks::lifetime);
    t.field("fadeSeconds", &SkidMarks::fadeSeconds);
    t.field("color", &SkidMarks::color);
    t.field("maxSegments", &SkidMarks::maxSegments);
}

// Without a Render service the effects count as on.
bool SkidMarks::effectsOn() const {
    Render* render = engine().service<Render>();
    return !render || render->settings().effects;
}

void SkidMarks::extend(int track, Vec3 point, Vec3 normal, float strength) {
    if (track < 0 || track >= kTracks || !effectsOn()) return;
    Track& t = m_tracks[static_cast<std::size_t>(track)];
    if (!t.down) {
        t.last = point;
        t.down = true;
        return;
    }
    // A short move leaves `last` where it was, so small steps add up: with pieceLength 0.3, points
    // 0.2 apart lay nothing at first, then one piece 0.4 long.
    if (glm::distance(t.last, point) < pieceLength) return;
    m_segments.push_back({t.last, point, normal, std::clamp(strength, 0.0f, 1.0f), 0});
    t.last = point;
    // A negative maxSegments counts as 0, which keeps no pieces.
    while (static_cast<std::int32_t>(m_segments.size()) > std::max(0, maxSegments))
        m_segments.pop_front();
}

void SkidMarks::lift(int track) {
    if (track >= 0 && track < kTracks) m_tracks[static_cast<std::size_t>(track)].down = false;
}

void SkidMarks::age(float dt) {
    if (!effectsOn()) {
        m_segments.clear();
        for (Track& t : m_tracks) t.down = false;
        return;
    }
    for (Segment& s : m_segments) s.age += dt;
    // Pieces are laid in order, so the oldest are at the front.
    while (!m_segments.empty() && m_segments.front().age >= lifetime) m_segments.pop_front();
}

// With lifetime 12 and fadeSeconds 4, a piece aged 10 has 2 seconds left, so its fade is 0.5. A
// fadeSeconds of 0 keeps it at full strength until it expires.
float SkidMarks::alphaOf(const Segment& s) const {
    float left = lifetime - s.age;
    float fade =
        fadeSeconds > 0 ? std::clamp(left / fadeSeconds, 0.0f, 1.0f) : (left > 0 ? 1.0f : 0.0f);
    return color.a * s.strength * fade;
}

void SkidMarks::onEnable() {
    if (Render* render = engine().service<Render>()) render->effects().add(*this);
}

void SkidMarks::onUpdate() { age(time().deltaTime); }

void SkidMarks::onDisable() {
    // Marks left on a hidden car's road would stay drawn by nobody: they go with it.
    m_segments.clear();
    for (Track& t : m_tracks) t.down = false;
    if (Render* render = engine().service<Render>()) render->effects().remove(*this);
}

}  // namespace engine
