#pragma once

#include <epoxy/gl.h>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "platform/render/material_def.h"

namespace engine::gl {

// The sky material painted behind everything: one triangle over the screen on the far plane,
// drawn after the meshes so covered pixels are skipped by the depth test.
class SkyPass {
  public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    Status init();
    void draw(const Mat4& view, const Mat4& projection, const SkyLook& look);

  private:
    struct Program {
        GLuint id = 0;
        GLint inverseViewProjection, zenith, horizon, ground, towardsSun, discColor, discEdge, glow,
            stars;
        void locate(GLuint program);
    };
    Program m_plain, m_starry;  // stars cost per pixel, so only night skies pay for them
    GLuint m_vao = 0;
};

}  // namespace engine::gl
