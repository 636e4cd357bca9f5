#include "platform/render/gl/shadow_cache.h"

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
        return true;
    }
    std::uint64_t signature = signatureOf(casters);
    if (m_stillValid && m_stillPlacement == m_reaching.placement() && signature == m_signature)
        return false;
    m_signature = signature;
    m_stillPlacement = m_reaching.placement();
    m_stillValid = true;
    m_still.begin(true);
    return true;
}

void ShadowCache::beginMoving() {
    if (!m_cached) return;  // the frame map is still the target
    ShadowMap::end();
    m_frame.copyFrom(m_still);
    m_frame.begin(false);
}

void ShadowCache::end() {
    ShadowMap::end();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
