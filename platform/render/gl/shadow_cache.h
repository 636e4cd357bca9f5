#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gl/draw_planner.h"
#include "platform/render/gl/shadow_box.h"
#include "platform/render/gl/shadow_map.h"
#include "platform/render/render_settings.h"

namespace engine::gl {

// The shadow pass in two layers. The still casters (the planner's merged cells) are drawn
// into a map of their own, over a box larger than the view needs, and drawn again only when
// the view leaves that box or a cell changes; each frame starts from it and adds the casters
// that move. The frame's map keeps the still layer between frames: only the texels the
// previous frame's moving casters covered are copied back, the whole layer only after it was
// drawn again. Without caching both layers go into one map every frame.
class ShadowCache {
  public:
    // How much larger than the view needs the cached box is, per side: a larger box is moved
    // less often but costs more texels when it is.
    static constexpr float kReach = 1.25f;

    // Places this frame's box; false when a map cannot be made.
    bool prepare(const RenderSettings& settings, Vec3 eye, Vec3 forward, Vec3 towardsSun);
    const Mat4& viewProjection() const { return box().viewProjection(); }
    const Mat4& neededViewProjection() const { return box().neededViewProjection(); }

    // Starts the still layer. True when its casters must be drawn now (into the target it
    // leaves bound); false when the kept layer still holds them.
    bool beginStill(const std::vector<const DrawPlanner::Cell*>& casters);
    // Starts the moving layer on top of the still one; `casters` are the world bounding
    // spheres (centre, radius) of what it will draw.
    void beginMoving(const std::vector<Vec4>& casters);
    void end();

    // The map the main pass reads, with its lookup and normal offset.
    GLuint texture() const { return m_frame.texture(); }
    Mat4 lookup() const { return m_frame.lookup(box().viewProjection()); }
    // How far to push lookups along the surface normal against self-shadowing, metres.
    float normalOffset() const { return 1.5f * box().texel(); }

  private:
    static std::uint64_t signatureOf(const std::vector<const DrawPlanner::Cell*>& casters);
    const ShadowBox& box() const { return m_cached ? m_reaching : m_fitted; }
    // The texels of the kept box that the spheres' shadows can cover.
    TexelRect footprintOf(const std::vector<Vec4>& casters) const;

    // Each way keeps its own box, so switching between them leaves the kept layer valid.
    ShadowBox m_fitted, m_reaching;
    ShadowMap m_still, m_frame;
    bool m_cached = false;
    bool m_stillValid = false;
    std::uint64_t m_stillPlacement = 0;  // of the box the kept layer was drawn for
    std::uint64_t m_signature = 0;
    // The frame map holds the still layer but for m_dirty, as of its texture generation.
    bool m_frameHoldsStill = false;
    std::uint64_t m_frameGeneration = 0;
    bool m_stillDrawnNow = false;
    TexelRect m_dirty;
};

}  // namespace engine::gl
