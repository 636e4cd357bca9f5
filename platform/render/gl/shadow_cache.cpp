#include "platform/render/gl/shadow_cache.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

bool ShadowCache::prepare(const RenderSettings& settings, Vec3 eye, Vec3 forward, Vec3 towardsSun) {
    m_cached = settings.cacheStillShadows;
    ShadowBox& box = m_cached ? m_reaching : m_fitted;
    box.fit(eye, forward, towardsSun, settings.shadowDistance, settings.shadowMapSize,
            m_cached ? kReach : 1.0f);
    if (!m_frame.ensure(box.size(), settings.shadowFilter)) return false;
    if (!m_cached) return true;
    // The filter is the frame map's; the still one is only ever copied.
    bool sizeChanged = m_still.size() != box.size();
    if (!m_still.ensure(box.size(), ShadowFilter::Nearest)) return false;
    if (sizeChanged) m_stillValid = false;
    return true;
}

std::uint64_t ShadowCache::signatureOf(const std::vector<const DrawPlanner::Cell*>& casters) {
    // FNV-1a over each cell's id and revision: a cell rebuilt, come or gone changes it.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const DrawPlanner::Cell* c : casters) {
        mix(static_cast<std::uint64_t>(c->id));
        mix(c->revision);
    }
    mix(casters.size());
    return h;
}

bool ShadowCache::beginStill(const std::vector<const DrawPlanner::Cell*>& casters) {
    if (!m_cached) {
        m_frame.begin(true);
        m_frameHoldsStill = false;
        return true;
    }
    std::uint64_t signature = signatureOf(casters);
    if (m_stillValid && m_stillPlacement == m_reaching.placement() && signature == m_signature)
        return false;
    m_signature = signature;
    m_stillPlacement = m_reaching.placement();
    m_stillValid = true;
    m_stillDrawnNow = true;
    m_still.begin(true);
    return true;
}

TexelRect ShadowCache::footprintOf(const std::vector<Vec4>& casters) const {
    const Mat4& viewProjection = m_reaching.viewProjection();
    const int size = m_still.size();
    // The box is drawn inside a ring of one texel (see ShadowMap::begin).
    const float texelsPerUnit = 0.5f * static_cast<float>(size - 2);
    // The light's projection is orthographic and square: one scale across both axes.
    const float unitsPerMetre =
        glm::length(Vec3(viewProjection[0][0], viewProjection[1][0], viewProjection[2][0]));
    TexelRect all;
    for (const Vec4& c : casters) {
        Vec4 p = viewProjection * Vec4(Vec3(c), 1);
        float x = 1 + (p.x + 1) * texelsPerUnit, y = 1 + (p.y + 1) * texelsPerUnit;
        // Two texels more for the rasteriser's rounding at the edges.
        float r = c.w * unitsPerMetre * texelsPerUnit + 2;
        TexelRect t{std::max(0, static_cast<int>(std::floor(x - r))),
                    std::max(0, static_cast<int>(std::floor(y - r))),
                    std::min(size, static_cast<int>(std::ceil(x + r))),
                    std::min(size, static_cast<int>(std::ceil(y + r)))};
        all.add(t);
    }
    return all;
}

void ShadowCache::beginMoving(const std::vector<Vec4>& casters) {
    if (!m_cached) return;  // the frame map is still the target
    ShadowMap::end();
    if (m_stillDrawnNow || !m_frameHoldsStill || m_frameGeneration != m_frame.generation()) {
        m_frame.copyFrom(m_still);
        m_frameHoldsStill = true;
        m_frameGeneration = m_frame.generation();
    } else {
        // Only the previous frame's moving shadows have to go.
        m_frame.copyFrom(m_still, m_dirty);
    }
    m_stillDrawnNow = false;
    m_dirty = footprintOf(casters);
    m_frame.begin(false);
}

void ShadowCache::end() {
    ShadowMap::end();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
