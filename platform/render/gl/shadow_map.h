#pragma once

#include <epoxy/gl.h>

#include "platform/core/math.h"
#include "platform/render/render_settings.h"

namespace engine::gl {

// One depth map of the directional light (see ShadowBox for where it lies): casters are
// drawn into it, and the main pass compares against it.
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

    // World to the map's texture coordinates and depth, for the light's view-projection.
    Mat4 lookup(const Mat4& viewProjection) const;

    // Makes the map the target, with its depth offset set, cleared or as it stands;
    // end() takes the offset back.
    void begin(bool clear);
    static void end();
    // Takes over the other map's depth, texel for texel (same size).
    void copyFrom(const ShadowMap& other);

  private:
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    int m_size = 0;
    ShadowFilter m_filter = ShadowFilter::Bilinear;
};

}  // namespace engine::gl
