#include "platform/render/gl/shadow_box.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

namespace {

float radiusOf(float distance) { return std::max(distance * 0.5f, 1.0f); }

// A move of the box ahead of the view's motion when it is placed again: most of the slack,
// so the view crosses the box before the next move instead of leaving it at once.
constexpr float kLead = 0.75f;

}  // namespace

bool ShadowBox::fit(Vec3 eye, Vec3 forward, Vec3 towardsSun, float distance, int size,
                    float reach) {
    reach = std::max(reach, 1.0f);
    float needed = radiusOf(distance);
    bool sameLight = m_placed && towardsSun == m_towardsSun && distance == m_distance &&
                     size == m_requestedSize && reach == m_reach;
    if (!sameLight) {
        m_towardsSun = towardsSun;
        m_distance = distance;
        m_requestedSize = size;
        m_reach = reach;
        m_neededRadius = needed;
        // An even count keeps the box's centre on a texel corner.
        m_size = std::clamp(2 * static_cast<int>(std::lround(static_cast<float>(size) * reach / 2)),
                            256, 4096);
        m_texel = 2 * needed / static_cast<float>(size);
        m_radius = m_texel * static_cast<float>(m_size) / 2;
        Vec3 up = std::abs(towardsSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        m_rotation = glm::lookAtLH(Vec3(0), -towardsSun, up);
    }
    Vec3 centre = Vec3(m_rotation * Vec4(eye + forward * needed, 1));
    m_neededViewProjection =
        glm::orthoLH_NO(-needed, needed, -needed, needed, 0.1f, needed * 6) *
        glm::translate(Mat4(1), -Vec3(centre.x, centre.y, centre.z - 3 * needed)) * m_rotation;
    Vec3 off = centre - m_centre;
    float slack = m_radius - m_neededRadius;
    bool inside = sameLight && std::abs(off.x) <= slack && std::abs(off.y) <= slack &&
                  std::abs(off.z) <= slack;
    if (inside) return false;
    Vec3 travelled = sameLight ? centre - m_neededAtPlacing : Vec3(0);
    travelled.z = 0;
    float length = glm::length(travelled);
    place(centre, length > 1e-3f ? travelled * (kLead * slack / length) : Vec3(0));
    return true;
}

void ShadowBox::place(Vec3 needed, Vec3 lead) {
    m_placed = true;
    ++m_placement;
    m_neededAtPlacing = needed;
    Vec3 c = needed + lead;
    // Whole texels across the light: the grid stays where the world is.
    c.x = std::round(c.x / m_texel) * m_texel;
    c.y = std::round(c.y / m_texel) * m_texel;
    m_centre = c;
    float r = m_radius;
    // The light looks from 3 radii up the sun's way, and reaches as far again beyond the centre.
    Mat4 view = glm::translate(Mat4(1), -Vec3(c.x, c.y, c.z - 3 * r)) * m_rotation;
    m_viewProjection = glm::orthoLH_NO(-r, r, -r, r, 0.1f, r * 6) * view;
}

}  // namespace engine::gl
