#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace engine::gl {

// Where the light's depth map lies: a square across the light around the part of the view
// that gets shadows, fixed to the world's texel grid so shadow edges do not crawl as the
// camera moves. With a reach above 1 the square is that much larger than the view needs and
// stays put until the view leaves it, so the still casters drawn into it can be kept.
class ShadowBox {
  public:
    // The view needs `distance` metres ahead of `eye`; `size` texels per side cover what it
    // needs, `reach` (1 or more) times that is drawn. True when the box is not the one of the
    // previous call: it moved, or the light, the distance or the texels changed.
    bool fit(Vec3 eye, Vec3 forward, Vec3 towardsSun, float distance, int size, float reach);
    // Forgets the box, so the next fit() places a fresh one.
    void reset() { m_placed = false; }

    const Mat4& viewProjection() const { return m_viewProjection; }
    // The light's view-projection over only what the view needs (of the latest fit): what
    // lies outside gets no shadow lookups.
    const Mat4& neededViewProjection() const { return m_neededViewProjection; }
    int size() const { return m_size; }      // texels per side of the whole box
    float texel() const { return m_texel; }  // metres per texel
    // Counts the boxes placed: what was drawn for one placement holds until the next.
    std::uint64_t placement() const { return m_placement; }

  private:
    void place(Vec3 needed, Vec3 lead);

    bool m_placed = false;
    std::uint64_t m_placement = 0;
    Vec3 m_towardsSun{0, 1, 0};
    Mat4 m_rotation{1};      // world to the light's axes, no translation
    Vec3 m_centre{0, 0, 0};  // in the light's axes
    Vec3 m_neededAtPlacing{0, 0, 0};
    float m_neededRadius = 0, m_radius = 0, m_texel = 0;
    float m_distance = 0, m_reach = 0;
    int m_requestedSize = 0, m_size = 0;
    Mat4 m_viewProjection{1};
    Mat4 m_neededViewProjection{1};
};

}  // namespace engine::gl
