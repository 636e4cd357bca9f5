/*
 * Turns a collider's fields, its object's scale and, for a mesh collider, the MeshFilter's data
 * into a Bullet shape plus the shape's local offset. Scale is baked into the dimensions and
 * points, so a new scale needs a new build. Whether the body moves matters only to meshes: a
 * moving one gets a hull of extreme points, any other gets its exact triangles. The triangle shape
 * reads arrays held in the same ColliderShape, so these have to live as long as the shape does.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

namespace {

// Also the upper limit on hull points, since each direction contributes one vertex and repeats are
// dropped.
constexpr int kHullDirections = 42;
// Bullet pads a hull outwards by its margin, in world units, so the collision surface lies about
// this far outside the points.
constexpr btScalar kHullMargin = 0.02f;

// Evenly spread unit directions (a Fibonacci sphere), computed once, one array per axis.
struct HullDirections {
    float x[kHullDirections], y[kHullDirections], z[kHullDirections];
};

const HullDirections& hullDirections() {
    static const HullDirections dirs = [] {
        HullDirections out{};
        // The golden angle, about 2.4 radians: successive points turn by it and never line up in
        // columns.
        const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < kHullDirections; ++i) {
            // Heights sit in the middle of equal bands, which cover equal areas of a sphere: the
            // first is 1 - 1/42 = 0.976, the last -0.976.
            float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(kHullDirections);
            float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            float a = golden * float(i);
            out.x[i] = std::cos(a) * r;
            out.y[i] = y;
            out.z[i] = std::sin(a) * r;
        }
        return out;
    }();
    return dirs;
}

// The hull of the mesh's extreme points in a fixed set of directions: one pass over the
// vertices, a few dozen points for the solver, and every dent that moves an extreme point
// shows in the shape. The inner loop runs over the directions so that it vectorises.
std::unique_ptr<btConvexHullShape> reducedHull(const std::vector<Vec3>& positions, Vec3 scale) {
    const HullDirections& d = hullDirections();
    float sx[kHullDirections], sy[kHullDirections], sz[kHullDirections];
    for (int k = 0; k < kHullDirections; ++k) {
        // The sign of the scale is kept, so a mirrored object still picks its true extremes.
        sx[k] = d.x[k] * scale.x;
        sy[k] = d.y[k] * scale.y;
        sz[k] = d.z[k] * scale.z;
    }
    float best[kHullDirections];
    std::int32_t which[kHullDirections];
    // Minus infinity lets the first vertex win even where its dot product is negative. The
    // positions must not be empty: index 0 is the default and is read below.
    std::fill(std::begin(best), std::end(best), -std::numeric_limits<float>::infinity());
    std::fill(std::begin(which), std::end(which), 0);
    const auto count = static_cast<std::int32_t>(positions.size());
    for (std::int32_t v = 0; v < count; ++v) {
        const float px = positions[std::size_t(v)].x, py = positions[std::size_t(v)].y,
                    pz = positions[std::size_t(v)].z;
        for (int k = 0; k < kHullDirections; ++k) {
            // dot(p * scale, dir) = dot(p, dir * scale)
            float s = px * sx[k] + py * sy[k] + pz * sz[k];
            // The strict test keeps the lowest index on a tie, so vertices that share a position,
            // as along a seam, yield one winner.
            bool better = s > best[k];
            best[k] = better ? s : best[k];
            which[k] = better ? v : which[k];
        }
    }
    // Sorting brings repeats together for unique: a box mesh of 24 vertices ends with at most its
    // 8 corners.
    std::sort(std::begin(which), std::end(which));
    auto end = std::unique(std::begin(which), std::end(which));
    auto hull = std::make_unique<btConvexHullShape>();
    for (auto it = std::begin(which); it != end; ++it)
        hull->addPoint(toBt(positions[std::size_t(*it)] * scale), false);
    // The points were added without updating the bounds, so this has to follow the last of them.
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
}

float maxAbs(Vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }

}  // namespace

// Returns null only for a mesh collider that has no mesh or no triangles, which it also logs. The
// result keeps an unowned pointer to the collider, to be cleared when the collider goes.
std::unique_ptr<ColliderShape> buildColliderShape(Collider& collider, bool moving, Vec3 scale,
                                                  Engine& engine) {
    auto out = std::make_unique<ColliderShape>();
    out->collider = &collider;
    Vec3 absScale = glm::abs(scale);
    out->local.setIdentity();
    // The offset takes the signed scale, so mirroring moves the shape to the other side; sizes use
    // the absolute scale because they can't be negative.
    out->local.setOrigin(toBt(collider.center * scale));
    switch (collider.kind()) {
        case ColliderKind::Box: {
            // Bullet wants half extents: size 2 at scale -3 gives 3. The floor keeps a flattened
            // box from having no thickness.
            Vec3 half =
                glm::max(static_cast<BoxCollider&>(collider).size * absScale * 0.5f, Vec3(0.001f));
            out->shape = std::make_unique<btBoxShape>(toBt(half));
            break;
        }
        case ColliderKind::Sphere: {
            // A sphere can't stretch, so the largest axis decides: radius 0.5 at scale (1, -3, 2)
            // becomes 1.5.
            float r =
                std::max(0.001f, static_cast<SphereCollider&>(collider).radius * maxAbs(scale));
            out->shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderKind::Capsule: {
            auto& c = static_cast<CapsuleCollider&>(collider);
            // Out-of-range values go to the nearest axis, which also keeps the index into absScale
            // valid.
            int axis = std::clamp<int>(c.direction, 0, 2);
            float radial = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) radial = std::max(radial, absScale[i]);
            float r = std::max(0.001f, c.radius * radial);
            // Bullet measures a capsule between the centres of its caps: height 2 with radius 0.5
            // leaves 1. A height below the diameter leaves 0, a sphere.
            float straight = std::max(0.0f, c.height * absScale[axis] - 2 * r);
            if (axis == 0)
                out->shape = std::make_unique<btCapsuleShapeX>(r, straight);
            else if (axis == 1)
                out->shape = std::make_unique<btCapsuleShape>(r, straight);
            else
                out->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            break;
        }
        case ColliderKind::Mesh: {
            auto* filter = collider.gameObject().getComponent<MeshFilter>();
            const MeshData* mesh = filter ? &filter->meshData() : nullptr;
            if (!mesh || mesh->triangleCount() == 0) {
                engine.log().write("MeshCollider on " + collider.gameObject().path() +
                                   ": no mesh to build from");
                return nullptr;
            }
            if (moving) {
                out->shape = reducedHull(mesh->positions, scale);
                break;
            }
            out->vertices.reserve(mesh->positions.size() * 3);
            for (const Vec3& p : mesh->positions) {
                Vec3 s = p * scale;
                out->vertices.insert(out->vertices.end(), {s.x, s.y, s.z});
            }
            out->indices.assign(mesh->indices.begin(), mesh->indices.end());
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(mesh->triangleCount());
            // Bullet reads both arrays in place, so neither vector may be resized from here on.
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(mesh->positions.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(out->vertices.data());
            part.m_vertexStride = 3 * sizeof(btScalar);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            out->meshInterface = std::make_unique<btTriangleIndexVertexArray>();
            out->meshInterface->addIndexedMesh(part, PHY_INTEGER);
            auto triangles =
                std::make_unique<btBvhTriangleMeshShape>(out->meshInterface.get(), true);
            out->edges = std::make_unique<btTriangleInfoMap>();
            // Needs the finished triangle shape, and attaches the map to it for adjustMeshContact
            // to use during contacts.
            btGenerateInternalEdgeInfo(triangles.get(), out->edges.get());
            out->shape = std::move(triangles);
            break;
        }
    }
    out->shape->setUserPointer(&collider);
    return out;
}

}  // namespace engine
