#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/drawn_poses.h"
#include "platform/core/math.h"
#include "platform/mesh/mesh_data.h"

namespace engine {
class MaterialLibrary;
class MeshFilter;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace engine::gl {

// One mesh renderer as the frame sees it.
struct DrawItem {
    std::shared_ptr<const MeshData> mesh;
    std::uint64_t meshVersion = 0;
    const void* owner = nullptr;  // the renderer, to follow it from frame to frame
    Mat4 world{1};
    Color color;  // material colour times the renderer's colour
    Color emissive{0, 0, 0, 1};
    bool castShadows = true;
    bool receiveShadows = true;
    bool mirrored = false;  // negative scale: the triangles' winding flips
    bool additive = false;  // drawn by the light pass, added over the finished scene
    Vec3 center{0, 0, 0};   // world bounding sphere
    float radius = 0;
};

// The scene's mesh renderers beside their objects' filters, in scene order, kept from frame to
// frame: a level has tens of thousands of components and a few thousand renderers, so the
// list is made again only when the scene's structure changed.
class RendererList {
  public:
    struct Entry {
        MeshRenderer* renderer = nullptr;
        const MeshFilter* filter = nullptr;
    };
    const std::vector<Entry>& of(Scene& scene);

  private:
    const Scene* m_scene = nullptr;
    std::uint64_t m_version = 0;
    std::vector<Entry> m_entries;
};

// The active mesh renderers of the scene whose object's MeshFilter has a mesh, in scene
// order. A mesh shared by several filters keeps version 0 (it cannot change); an object's own
// instance carries its filter's version. Objects under a moving body are placed where
// `offsets` draws them (between its last two physics states).
void gatherDrawItems(RendererList& renderers, Scene& scene, MaterialLibrary& materials,
                     std::vector<DrawItem>& out,
                     const std::vector<DrawnPoses::Offset>& offsets = {});

// Moves the items whose colour is not fully opaque out of `items` into `translucent`, farthest
// from `eye` first (the order they blend in), keeping the others' scene order.
void splitTranslucent(std::vector<DrawItem>& items, std::vector<DrawItem>& translucent, Vec3 eye);

// Moves the items `leaves` picks out of `items` into `out` (cleared first), both in their order.
// Items before the first one that leaves are not touched: a frame's few lights and translucent
// items cost no copy of the thousands of others (std::stable_partition moves every item through
// a buffer it allocates each call).
template <class Leaves>
void moveOut(std::vector<DrawItem>& items, std::vector<DrawItem>& out, Leaves leaves) {
    out.clear();
    auto kept = items.begin();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (leaves(*it)) {
            out.push_back(std::move(*it));
        } else {
            if (kept != it) *kept = std::move(*it);
            ++kept;
        }
    }
    items.erase(kept, items.end());
}

// A test of bounding spheres against the six planes of a view-projection matrix.
class Frustum {
  public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);
    bool sees(Vec3 center, float radius) const;
    bool seesBox(Vec3 lo, Vec3 hi) const;
    // Distance in front of the near plane, metres.
    float depth(Vec3 point) const;

  private:
    Vec4 m_planes[6]{};
};

}  // namespace engine::gl
