/*
 * Wraps each pass in two queries and reports their results one frame later. beginFrame swaps the
 * two sets, reads the one just filled into the stats and frees it for reuse; begin and end then
 * fill the other.
 */
#include "platform/render/gl/pass_counters.h"

namespace engine::gl {

PassCounters::~PassCounters() {
    if (m_queries[0][0]) glDeleteQueries(2 * kPasses, &m_queries[0][0]);
    if (m_samples[0][0]) glDeleteQueries(2 * kPasses, &m_samples[0][0]);
}

void PassCounters::beginFrame(bool on, FrameStats& stats) {
    if (!m_checked) {
        m_checked = true;
        m_supported = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
        // One call makes both sets: a two-dimensional array is one run of names.
        if (m_supported) {
            glGenQueries(2 * kPasses, &m_queries[0][0]);
            glGenQueries(2 * kPasses, &m_samples[0][0]);
        }
    }
    m_on = on && m_supported;
    if (!m_on) {
        // Forgets pending results, so switching the counting on again does not report a frame from
        // long before.
        m_used = {};
        return;
    }
    int previous = m_set;
    m_set ^= 1;
    std::int64_t plain = 0;
    // Both shadow passes point at one field, so all fields are zeroed first and the loop adds to
    // them.
    std::int64_t* into[kPasses] = {&stats.shadowFragments,      &stats.shadowFragments,
                                   &stats.sceneLookupFragments, &plain,
                                   &stats.skyFragments,         &stats.lightFragments,
                                   &stats.overlayFragments,     &stats.particleFragments};
    for (std::int64_t* field : into) *field = 0;
    GLuint64 passed[kPasses] = {};
    for (int p = 0; p < kPasses; ++p) {
        GLuint64 value = 0;
        // A query that was not begun has no result to ask for; such a pass counts as zero.
        if (m_used[previous][p]) {
            glGetQueryObjectui64v(m_queries[previous][p], GL_QUERY_RESULT, &value);
            glGetQueryObjectui64v(m_samples[previous][p], GL_QUERY_RESULT, &passed[p]);
        }
        *into[p] += static_cast<std::int64_t>(value);
        m_used[previous][p] = false;
    }
    stats.sceneFragments = stats.sceneLookupFragments + plain;
    stats.sceneLookupPassed = static_cast<std::int64_t>(passed[kScene]);
    stats.scenePassed = static_cast<std::int64_t>(passed[kScene] + passed[kScenePlain]);
    stats.skyPassed = static_cast<std::int64_t>(passed[kSky]);
}

// OpenGL allows one active query per target, so each pass has to end before the next begins.
void PassCounters::begin(Pass pass) {
    if (!m_on) return;
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, m_queries[m_set][pass]);
    glBeginQuery(GL_SAMPLES_PASSED, m_samples[m_set][pass]);
    m_open = true;
    m_used[m_set][pass] = true;
}

void PassCounters::end() {
    if (!m_open) return;
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    glEndQuery(GL_SAMPLES_PASSED);
    m_open = false;
}

}  // namespace engine::gl
