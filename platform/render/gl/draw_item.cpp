/*
 * Collects what a frame has to draw and offers the tests that cull it. RendererList keeps the
 * pairs of renderer and filter between frames, and gatherDrawItems() reads their current state
 * into fresh items with a world matrix and a bounding sphere. splitTranslucent() then takes out
 * the items that need blending, and Frustum tests spheres and boxes against a view-projection
 * matrix.
 */
#include "platform/render/gl/draw_item.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_renderer.h"

namespace engine::gl {

const std::vector<RendererList::Entry>& RendererList::of(Scene& scene) {
    if (&scene == m_scene && scene.structureVersion() == m_version) return m_entries;
    m_scene = &scene;
    m_version = scene.structureVersion();
    m_entries.clear();
    for (Component* c : scene.order()) {
        auto* r = dynamic_cast<MeshRenderer*>(c);
        if (!r) continue;
        if (const MeshFilter* filter = r->getComponent<MeshFilter>())
            m_entries.push_back({r, filter});
    }
    return m_entries;
}

void gatherDrawItems(RendererList& renderers, Scene& scene, MaterialLibrary& materials,
                     std::vector<DrawItem>& out, const std::vector<DrawnPoses::Offset>& offsets) {
    out.clear();
    for (const RendererList::Entry& e : renderers.of(scene)) {
        MeshRenderer* r = e.renderer;
        const MeshFilter* filter = e.filter;
        // Tested in each frame, because the kept list also holds renderers that are inactive.
        if (!r->isActiveAndEnabled()) continue;
        std::shared_ptr<const MeshData> mesh = filter->meshHandle();
        if (!mesh || mesh->indices.empty()) continue;
        const MaterialDef& def = materials.surface(r->material);
        DrawItem item;
        item.mesh = mesh;
        item.meshVersion = filter->ownsInstance() ? filter->version() : 0;
        item.owner = r;
        item.world = r->transform().localToWorld();
        // The offset multiplies from the left, so it acts in world space. It has to come before
        // the winding, centre and radius, which are derived from the final matrix.
        if (!offsets.empty()) item.world = drawnOffset(offsets, r->gameObject()) * item.world;
        item.color = Color{def.color.r * r->color.r, def.color.g * r->color.g,
                           def.color.b * r->color.b, def.color.a * r->color.a};
        item.emissive = def.emissive;
        item.castShadows = r->castShadows && !def.additive;
        item.receiveShadows = r->receiveShadows;
        item.additive = def.additive;
        glm::mat3 linear(item.world);
        // A scale of (-1, 1, 1) has determinant -1 and flips the winding; (-1, -1, 1) has +1 and
        // does not.
        item.mirrored = glm::determinant(linear) < 0;
        // The longest column is the largest axis scale, which keeps the sphere around the mesh
        // under uneven scaling. A box of size (2, 2, 1) has a half diagonal of 1.5; scaled by (1,
        // 3, 2) it gets radius 4.5.
        float scale = glm::max(glm::length(linear[0]),
                               glm::max(glm::length(linear[1]), glm::length(linear[2])));
        item.center = Vec3(item.world * Vec4(mesh->bounds.center(), 1));
        item.radius = glm::length(mesh->bounds.size()) * 0.5f * scale;
        out.push_back(std::move(item));
    }
}

void splitTranslucent(std::vector<DrawItem>& items, std::vector<DrawItem>& translucent, Vec3 eye) {
    moveOut(items, translucent, [](const DrawItem& i) { return i.color.a < 1.0f; });
    std::stable_sort(translucent.begin(), translucent.end(),
                     [eye](const DrawItem& a, const DrawItem& b) {
                         return glm::distance(a.center, eye) > glm::distance(b.center, eye);
                     });
}

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combined as in Gribb and Hartmann; glm stores columns.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    m_planes[0] = row(3) + row(0);
    m_planes[1] = row(3) - row(0);
    m_planes[2] = row(3) + row(1);
    m_planes[3] = row(3) - row(1);
    m_planes[4] = row(3) + row(2);
    m_planes[5] = row(3) - row(2);
    // With normals of unit length, the dot product plus w is a distance that can be compared with
    // a radius. The lower bound avoids dividing by zero.
    for (Vec4& p : m_planes) p /= glm::max(glm::length(Vec3(p)), 1e-12f);
}

// A sphere is rejected only when it lies wholly behind one plane, so one just outside a corner of
// the frustum may still pass.
bool Frustum::sees(Vec3 c, float radius) const {
    for (const Vec4& p : m_planes) {
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    }
    return true;
}

float Frustum::depth(Vec3 point) const {
    return glm::dot(Vec3(m_planes[4]), point) + m_planes[4].w;
}

bool Frustum::seesBox(Vec3 lo, Vec3 hi) const {
    for (const Vec4& p : m_planes) {
        // The corner furthest along the plane's normal.
        Vec3 v{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
        // If even this corner is behind the plane, the whole box is.
        if (glm::dot(Vec3(p), v) + p.w < 0) return false;
    }
    return true;
}

}  // namespace engine::gl
