#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "platform/render/frame_stats.h"
#include "platform/render/material_def.h"

namespace engine::gl {

// The sky material painted behind everything on the far plane, drawn after the meshes so
// covered pixels are skipped by the depth test. A day sky is a dome coloured per vertex with
// the sun in a small blended square: a software rasteriser shades the open sky at the cost of
// a flat colour. A starry sky needs every pixel's own direction and stays one triangle over
// the screen with the whole sky worked out per pixel.
class SkyPass {
  public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    Status init();
    // `dome` off works a day sky out per pixel too (the render benchmark compares both).
    // Its draws and triangles count into `stats`.
    void draw(const Mat4& view, const Mat4& projection, const SkyLook& look, bool dome,
              FrameStats& stats);

    // Elevations, in degrees, of the dome's rings: close where the gradient bends (at the
    // horizon, and where the ground colour takes over a third of the way down).
    static constexpr float kRings[] = {-90, -60, -40, -19.47f, -12, -6, 0,  4,  8,
                                       13,  19,  26,  34,      43,  54, 66, 78, 90};
    static constexpr int kSegments = 16;

  private:
    // The uniforms of any of the sky's programs; those a program lacks stay at -1, which GL
    // ignores.
    struct Program {
        GLuint id = 0;
        GLint inverseViewProjection, viewProjection, zenith, horizon, ground, towardsSun, discColor,
            discEdge, glow, stars, across, along;
        Status build(const char* name, const char* vertex, const char* fragment,
                     const std::string& defines);
        void useWith(const SkyLook& look, Vec2 discEdge) const;
    };

    void drawPerPixel(const Program& p, const Mat4& rotation, const SkyLook& look, Vec2 discEdge,
                      FrameStats& stats);
    void drawDay(const Mat4& rotation, const SkyLook& look, Vec2 discEdge, FrameStats& stats);

    Program m_perPixel, m_starry, m_dome, m_sun;
    GLuint m_vao = 0;  // no attributes: the starry triangle and the sun's square
    GLuint m_domeVao = 0, m_domeVbo = 0, m_domeIbo = 0;
    GLsizei m_domeIndexCount = 0;
};

}  // namespace engine::gl
