#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/render_settings.h"

namespace engine::gl {

// Texels [x0, x1) × [y0, y1) of a map; empty when it holds none.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Grows to hold `other` too.
    void add(const TexelRect& other);
};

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
    // Counts the times the texture was made anew: its texels are undefined after each.
    std::uint64_t generation() const { return m_generation; }

    // World to the map's texture coordinates and depth, for the light's view-projection.
    Mat4 lookup(const Mat4& viewProjection) const;

    // Makes the map the target, with its depth offset set, cleared or as it stands;
    // end() takes the offset back.
    void begin(bool clear);
    static void end();
    // Takes over the other map's depth, texel for texel (same size): all of it, or the
    // texels of `rect`.
    void copyFrom(const ShadowMap& other);
    void copyFrom(const ShadowMap& other, const TexelRect& rect);

  private:
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    int m_size = 0;
    std::uint64_t m_generation = 0;
    ShadowFilter m_filter = ShadowFilter::Bilinear;
};

}  // namespace engine::gl
