#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/core/result.h"
#include "platform/render/frame_stats.h"
#include "platform/render/gl/draw_item.h"
#include "platform/render/gl/gpu_formats.h"
#include "platform/render/material_def.h"

namespace engine::gl {

class GlMeshCache;

// Moves the additive items (light pools, lamp glows) out of `items` into `lights`, keeping
// the others' scene order.
void splitAdditive(std::vector<DrawItem>& items, std::vector<DrawItem>& lights);

// Light that is cheaper laid over the picture than lit into every fragment of the main
// shader: a headlight's pool is a mesh on the road whose vertex colours hold the beam's
// falloff. It is added to what the opaque pass drew, tested against its depth (so cars and
// rails in front hide it) and writes none; fog fades it out with distance instead of
// painting fog over it. No lighting, no shadow lookup: a fragment costs one add.
class LightPass {
  public:
    LightPass() = default;
    ~LightPass();
    LightPass(const LightPass&) = delete;
    LightPass& operator=(const LightPass&) = delete;

    Status init();
    // `meshInstanceBuffer` is the one the cache's meshes are set up with.
    void draw(const std::vector<DrawItem>& lights, const Frustum& view, const Mat4& viewProjection,
              Vec3 eye, const SkyLook& look, GlMeshCache& meshes, GLuint meshInstanceBuffer,
              FrameStats& stats);

  private:
    GLuint m_program = 0;
    GLint m_viewProjection = -1, m_cameraPosition = -1, m_fogRange = -1;
    GLuint m_buffer = 0;
    std::vector<GpuInstance> m_instances;
    std::vector<const DrawItem*> m_seen;
};

}  // namespace engine::gl
