#pragma once

#include <epoxy/gl.h>

#include "platform/core/math.h"
#include "platform/render/render_settings.h"

namespace engine::gl {

// The directional light's depth map over a box around the camera's view: casters are drawn
// into it first, and the main pass compares against it.
class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Texels per side, from 256 to 4096; false when the framebuffer cannot be made.
    bool ensure(int size, ShadowFilter filter);
    int size() const { return m_size; }
    GLuint texture() const { return m_texture; }

    // The light's view-projection over `distance` metres of the view ahead of the camera,
    // for light coming from `towardsSun`.
    Mat4 fit(Vec3 eye, Vec3 forward, Vec3 towardsSun, float distance) const;
    // World to the map's texture coordinates and depth, for a view-projection from fit().
    Mat4 lookup(const Mat4& viewProjection) const;
    // How far to push lookups along the surface normal against self-shadowing, metres.
    float normalOffset(float distance) const;

    // Makes the map the target, cleared, with its depth offset set; end() takes it back.
    void begin();
    void end();

  private:
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    int m_size = 0;
    ShadowFilter m_filter = ShadowFilter::Bilinear;
};

}  // namespace engine::gl
