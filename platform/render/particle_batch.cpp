/*
 * Flattens the frame's skid marks and particles into two vertex streams under one shared quad
 * budget. Marks are written first and so claim the budget first; particles follow in emitter
 * order, additive ones straight to the glowing stream and the rest through a sorting list into the
 * covering one. The three buffers are cleared and refilled by each build.
 */
#include "platform/render/particle_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/effect_list.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/skid_marks.h"

namespace engine {

namespace {

// Metres a skid mark floats over the ground it was laid on, against fighting the deck's depth.
constexpr float kSkidLift = 0.03f;

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

ParticleBatch::Vertex vertex(Vec3 p, float cx, float cy, const Color& c) {
    return {{p.x, p.y, p.z}, {cx, cy}, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}};
}

Color times(const Color& c, const Color& light) {
    return {c.r * light.r, c.g * light.g, c.b * light.b, c.a};
}

void addSkidMarks(std::vector<ParticleBatch::Vertex>& out, const SkidMarks& marks,
                  const Color& light, int room) {
    const float half = marks.width * 0.5f;
    // Runs from the back of the list, so when room is short the segments at the front are the ones
    // left out.
    for (auto it = marks.segments().rbegin(); it != marks.segments().rend() && room > 0; ++it) {
        const SkidMarks::Segment& s = *it;
        Vec3 along = s.to - s.from;
        Vec3 side = glm::cross(s.normal, along);
        // A segment without length, or one running along its own normal, has no sideways
        // direction, and normalizing it would give NaN corners.
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side) * half;
        Vec3 lift = s.normal * kSkidLift;
        Color c = times(marks.color, light);
        c.a = marks.alphaOf(s);
        if (c.a <= 0) continue;
        out.push_back(vertex(s.from - side + lift, 0, 0, c));
        out.push_back(vertex(s.from + side + lift, 0, 0, c));
        out.push_back(vertex(s.to + side + lift, 0, 0, c));
        out.push_back(vertex(s.to - side + lift, 0, 0, c));
        --room;
    }
}

}  // namespace

void ParticleBatch::addSprite(std::vector<Vertex>& out, const Sprite& s, const View& view) {
    Vec3 r = view.right * s.halfSize, u = view.up * s.halfSize;
    out.push_back(vertex(s.center - r - u, -1, -1, s.color));
    out.push_back(vertex(s.center - r + u, -1, 1, s.color));
    out.push_back(vertex(s.center + r + u, 1, 1, s.color));
    out.push_back(vertex(s.center + r - u, 1, -1, s.color));
}

void ParticleBatch::build(const EffectList& effects, const View& view) {
    m_covering.clear();
    m_glowing.clear();
    m_sorted.clear();
    int room = kMaxQuads;
    for (const SkidMarks* marks : effects.marks()) {
        if (room <= 0) break;
        std::size_t before = m_covering.size();
        addSkidMarks(m_covering, *marks, view.light, room);
        // Skipped segments add no vertices, so the cost is counted from the stream's growth: 12
        // new vertices are 3 quads.
        room -= static_cast<int>((m_covering.size() - before) / 4);
    }
    for (const ParticleEmitter* emitter : effects.emitters()) {
        for (const Particle& p : emitter->particles()) {
            if (room <= 0) break;
            float life = p.age / p.lifetime;
            float depth = glm::dot(p.position - view.eye, view.forward);
            float halfSize = emitter->sizeAt(life) * 0.5f;
            // Behind the camera nothing of it shows.
            if (depth < -halfSize) continue;
            Sprite s{p.position, halfSize, emitter->colorAt(life), depth};
            if (s.color.a <= 0) continue;
            // Charged only after the tests above, so hidden and fully transparent particles use
            // none of the budget.
            --room;
            if (emitter->additive) {
                addSprite(m_glowing, s, view);
            } else {
                s.color = times(s.color, view.light);
                m_sorted.push_back(s);
            }
        }
    }
    // Farthest first, as covering sprites blend over what is already there. Glowing ones are only
    // added together, so their order does not matter.
    std::sort(m_sorted.begin(), m_sorted.end(),
              [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
    for (const Sprite& s : m_sorted) addSprite(m_covering, s, view);
}

}  // namespace engine
