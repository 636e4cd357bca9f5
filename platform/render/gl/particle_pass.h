#pragma once

#include <epoxy/gl.h>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "platform/render/frame_stats.h"
#include "platform/render/material_def.h"
#include "platform/render/particle_batch.h"

namespace engine {
class EffectList;
}

namespace engine::gl {

// The effects drawn after the opaque meshes, the sky and the translucent pass: skid marks and
// smoke-like sprites blended over the scene, then sparks and glows added to it; depth-tested
// against the scene, writing no depth. One streamed vertex buffer and one draw per way of
// blending, whatever the number of emitters.
class ParticlePass {
  public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    Status init();
    // Gathers this frame's quads on the CPU; how many there are. Nothing to draw costs no GL.
    int prepare(const EffectList& effects, const Mat4& view, Vec3 eye, const SkyLook& look);
    // Draws what prepare() gathered.
    void draw(const Mat4& viewProjection, Vec3 eye, const SkyLook& look, FrameStats& stats);

  private:
    void drawStream(const std::vector<ParticleBatch::Vertex>& vertices, FrameStats& stats);

    ParticleBatch m_batch;
    GLuint m_program = 0, m_vao = 0, m_vertices = 0, m_indices = 0;
    GLint m_viewProjection = -1, m_cameraPosition = -1, m_fogRange = -1, m_fogColor = -1,
          m_fogFades = -1;
    GLsizeiptr m_capacity = 0;
};

}  // namespace engine::gl
