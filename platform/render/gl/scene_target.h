#pragma once

#include <epoxy/gl.h>

#include "platform/render/frame_stats.h"
#include "platform/render/render_settings.h"

namespace engine::gl {

// The 3D scene drawn smaller than the window and stretched over it (the render scale).
class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // False when the framebuffer cannot be made; the scene then goes straight to the window.
    bool ensure(int width, int height);
    GLuint framebuffer() const { return m_framebuffer; }
    // Stretches what was drawn over the window's back buffer, filtered.
    void stretchOnto(int windowWidth, int windowHeight) const;

  private:
    GLuint m_framebuffer = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};

// Dynamic resolution: steps the render scale down while frames take longer than the target
// and back up when they are well inside it.
class ResolutionController {
  public:
    // The scale for this frame, from the previous frame's busy time; writes it back into
    // `settings`.
    float choose(RenderSettings& settings, double busyMilliseconds);

  private:
    double m_average = 0;   // milliseconds, smoothed
    int m_sinceChange = 0;  // frames
};

}  // namespace engine::gl
