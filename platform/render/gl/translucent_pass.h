#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/frame_stats.h"
#include "platform/render/gl/draw_item.h"
#include "platform/render/gl/gpu_formats.h"

namespace engine::gl {

class GlMeshCache;

// The items whose colour is not fully opaque (a ghost car), drawn after the sky so that what
// shows through them is the finished picture: blended by their alpha, farthest first, tested
// against the depth of the opaque scene but writing none, so none of them hides another. The
// mesh program with its uniforms must be in use.
class TranslucentPass {
  public:
    TranslucentPass() = default;
    ~TranslucentPass();
    TranslucentPass(const TranslucentPass&) = delete;
    TranslucentPass& operator=(const TranslucentPass&) = delete;

    // `meshInstanceBuffer` is the one the cache's meshes are set up with.
    void draw(const std::vector<DrawItem>& items, const Frustum& view, GlMeshCache& meshes,
              GLuint meshInstanceBuffer, FrameStats& stats);

  private:
    GLuint m_buffer = 0;  // this pass's own instances
    std::vector<GpuInstance> m_instances;
    std::vector<const DrawItem*> m_seen;
};

}  // namespace engine::gl
