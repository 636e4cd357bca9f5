/*
 * Keeps an off-screen colour and depth target for the scene, copies it scaled onto the window, and
 * picks the scale from measured frame times.
 */
#include "platform/render/gl/scene_target.h"

#include <algorithm>

namespace engine::gl {

SceneTarget::~SceneTarget() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_color);
    glDeleteRenderbuffers(1, &m_depth);
}

// Cheap to call each frame: storage is made again only when the size changes, under the same
// names. Making it leaves the window's framebuffer bound.
bool SceneTarget::ensure(int width, int height) {
    if (m_framebuffer && width == m_width && height == m_height) return true;
    if (!m_framebuffer) {
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(1, &m_color);
        glGenRenderbuffers(1, &m_depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_width = width;
    m_height = height;
    return complete;
}

// Only colour is copied; OpenGL does not allow linear filtering in a depth blit.
void SceneTarget::stretchOnto(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

float ResolutionController::choose(RenderSettings& settings, double busyMilliseconds) {
    if (settings.dynamicResolution && busyMilliseconds > 0) {
        // The first measurement seeds the average; later ones weigh a tenth, so an average of 10
        // and a frame of 20 give 11.
        m_average = m_average > 0 ? m_average * 0.9 + busyMilliseconds * 0.1 : busyMilliseconds;
        // Each step waits for the average to follow the one before, so the scale does not swing.
        if (++m_sinceChange >= 20) {
            // With a target of 16, the scale drops above 16.8 and rises below 12; the gap between
            // keeps it from flipping back and forth.
            float target = settings.targetFrameMilliseconds;
            if (m_average > target * 1.05 && settings.renderScale > 0.5f) {
                settings.renderScale -= 0.05f;
                m_sinceChange = 0;
            } else if (m_average < target * 0.75 && settings.renderScale < 1) {
                settings.renderScale += 0.05f;
                m_sinceChange = 0;
            }
        }
    }
    // Applies with dynamic resolution off too, and trims a step that overshoots through rounding.
    settings.renderScale = std::clamp(settings.renderScale, 0.5f, 1.0f);
    return settings.renderScale;
}

}  // namespace engine::gl
