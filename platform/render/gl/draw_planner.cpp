/*
 * Turns the frame's items into a plan of instanced draws and merged vertex buffers, one buffer per
 * grid cell, for small meshes that have stayed unchanged for some frames. plan() groups items by
 * mesh, lets track() move them into cells and writes the others as instance ranges. It then drops
 * empty cells, rebuilds dirty ones and sorts those in view. m_tracked and m_cells last between
 * calls and must agree: an owner listed in a cell has a tracked entry marked merged, so
 * leaveCell() comes before that entry is erased.
 */
#include "platform/render/gl/draw_planner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::gl {

// Sums the dot product of each triangle's cross product with its corner normals. The cross product
// is twice the area long, so large faces outweigh slivers. Corners (0,0,0), (1,0,0), (0,1,0) give
// the face (0,0,1); with three normals of (0,0,-1) that adds -3, and a negative total means
// opposed. Without one normal per vertex the answer is false.
bool windingOpposesNormals(const MeshData& mesh) {
    if (mesh.normals.size() != mesh.positions.size()) return false;
    double sum = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size())
            continue;
        Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a],
                               mesh.positions[c] - mesh.positions[a]);
        sum += glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]);
    }
    return sum < 0;
}

namespace {

// Bit for bit: a matrix written again with the same values keeps the item where it is, and the
// floats' own comparison would see -0 as 0 and never a NaN as unchanged.
bool sameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(&a, &b, sizeof(Mat4)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

// Rounding down keeps cells the same size across zero: a quotient of -0.1 gives -1, where a plain
// cast would give 0. Height is left out, so a cell is a column. The shadow flag is in the key
// because receivers are drawn with another program.
DrawPlanner::CellKey cellOf(Vec3 p, bool receiveShadows) {
    return {static_cast<int>(std::floor(p.x / DrawPlanner::kCellSize)),
            static_cast<int>(std::floor(p.z / DrawPlanner::kCellSize)), receiveShadows};
}

// How far the cell's nearest corner lies in front of the view.
float nearestDepth(const Frustum& view, const DrawPlanner::Cell& c) {
    float nearest = view.depth(c.lo);
    // The bits of the number choose the high or low side per axis: corner 5 is high x, low y, high
    // z. Corner 0 is the starting value above.
    for (int corner = 1; corner < 8; ++corner) {
        Vec3 p(corner & 1 ? c.hi.x : c.lo.x, corner & 2 ? c.hi.y : c.lo.y,
               corner & 4 ? c.hi.z : c.lo.z);
        nearest = std::min(nearest, view.depth(p));
    }
    return nearest;
}

}  // namespace

// Only marks the cell dirty, so several departures in one frame cost a single rebuild in plan().
// An item that is not merged is left alone, which lets callers skip the check.
void DrawPlanner::leaveCell(Tracked& t, const void* owner) {
    if (!t.merged) return;
    t.merged = false;
    auto it = m_cells.find(t.cell);
    if (it == m_cells.end()) return;
    std::erase(it->second.members, owner);
    it->second.dirty = true;
}

// A change in anything baked into the buffers takes the item out of its cell and restarts its
// count. A fresh entry counts as changed: with a threshold of 3, an item first seen in frame 10
// would merge in frame 13.
void DrawPlanner::track(const DrawItem& item) {
    auto [it, fresh] = m_tracked.try_emplace(item.owner);
    Tracked& t = it->second;
    bool same = !fresh && t.mesh == item.mesh && t.version == item.meshVersion &&
                sameMatrix(t.world, item.world) && t.color == item.color &&
                t.emissive == item.emissive && t.castShadows == item.castShadows &&
                t.receiveShadows == item.receiveShadows;
    if (!same) {
        leaveCell(t, item.owner);
        t.mesh = item.mesh;
        t.version = item.meshVersion;
        t.world = item.world;
        t.color = item.color;
        t.emissive = item.emissive;
        t.castShadows = item.castShadows;
        t.receiveShadows = item.receiveShadows;
        t.stableFrames = 0;
    } else if (t.stableFrames < kStableFrames) {
        ++t.stableFrames;
    }
    t.seen = m_frame;
    if (!t.merged && t.stableFrames >= kStableFrames) {
        // The centre alone picks the cell, so geometry may reach over its border. Culling
        // therefore uses the bounds measured in rebuild(), not the grid square.
        t.cell = cellOf(item.center, item.receiveShadows);
        t.merged = true;
        auto [cell, made] = m_cells.try_emplace(t.cell);
        if (made) {
            cell->second.id = m_nextCellId++;
            cell->second.receiveShadows = t.receiveShadows;
        }
        cell->second.members.push_back(item.owner);
        cell->second.dirty = true;
    }
}

// Bakes the members' geometry into one buffer in world space, with colours multiplied in. Each
// member must still have its tracked entry, since the lookup throws otherwise.
void DrawPlanner::rebuild(Cell& cell) {
    cell.vertices.clear();
    cell.indices.clear();
    cell.castIndexCount = 0;
    bool first = true;
    // Shadow casters first, so the shadow pass draws a prefix of the same buffer.
    for (int pass = 0; pass < 2; ++pass) {
        for (const void* owner : cell.members) {
            const Tracked& t = m_tracked.at(owner);
            if (t.castShadows != (pass == 0)) continue;
            const MeshData& m = *t.mesh;
            glm::mat3 linear(t.world);
            // The inverse transpose keeps normals perpendicular under uneven scale. A matrix
            // flattened along an axis has no inverse, so it is used as it is.
            glm::mat3 normalMatrix = std::abs(glm::determinant(linear)) > 1e-12f
                                         ? glm::transpose(glm::inverse(linear))
                                         : linear;
            // Mirroring and a mesh wound against its normals each reverse the triangles; when both
            // hold they cancel out and nothing is swapped.
            bool flip = (glm::determinant(linear) < 0) != windingOpposesNormals(m);
            // Indices count from the mesh's own first vertex. After a mesh of 24 vertices, index 3
            // of the next one becomes 27.
            auto base = static_cast<std::uint32_t>(cell.vertices.size());
            for (std::size_t i = 0; i < m.positions.size(); ++i) {
                Vec3 p = Vec3(t.world * Vec4(m.positions[i], 1));
                Vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : Vec3(0, 1, 0);
                float len = glm::length(n);
                n = len > 1e-6f ? n / len : Vec3(0, 1, 0);
                Color vc = i < m.colors.size() ? m.colors[i] : Color{};
                GpuVertex v{};
                v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
                v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
                v.color[0] = toByte(vc.r * t.color.r);
                v.color[1] = toByte(vc.g * t.color.g);
                v.color[2] = toByte(vc.b * t.color.b);
                v.color[3] = toByte(vc.a * t.color.a);
                v.emissive[0] = toByte(t.emissive.r);
                v.emissive[1] = toByte(t.emissive.g);
                v.emissive[2] = toByte(t.emissive.b);
                v.emissive[3] = 255;
                cell.vertices.push_back(v);
                // The first vertex replaces the bounds of the previous build, which would
                // otherwise never shrink.
                if (first) {
                    cell.lo = cell.hi = p;
                    first = false;
                } else {
                    cell.lo = glm::min(cell.lo, p);
                    cell.hi = glm::max(cell.hi, p);
                }
            }
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
                if (flip) std::swap(b, c);
                cell.indices.insert(cell.indices.end(), {base + a, base + b, base + c});
            }
        }
        if (pass == 0) cell.castIndexCount = static_cast<std::uint32_t>(cell.indices.size());
    }
    ++cell.revision;
    cell.dirty = false;
}

// A range is a start and a count, so its instances must be added without others in between. With
// 10 instances present, three additions give first 10 and count 3. This is why plan() finishes the
// main range before it starts the shadow range.
void DrawPlanner::addInstance(const DrawItem& item, Range& range) {
    if (range.count == 0) range.first = static_cast<std::uint32_t>(m_plan.instances.size());
    m_plan.instances.push_back(makeInstance(item.world, item.color, item.emissive));
    ++range.count;
}

// Also records the sphere of each caster drawn as an instance; casters merged into cells are not
// listed.
void DrawPlanner::addCaster(const DrawItem& item, Range& range) {
    addInstance(item, range);
    m_plan.movingCasters.emplace_back(item.center, item.radius);
}

// The result refers to the planner's own storage and cells, and holds only until the next call. A
// null shadow means no shadow work, and a null lookups falls back to the shadow frustum.
const DrawPlanner::Plan& DrawPlanner::plan(const std::vector<DrawItem>& items, const Frustum& view,
                                           const Frustum* shadow, bool batching,
                                           const Frustum* lookups) {
    ++m_frame;
    m_plan.instances.clear();
    m_plan.draws.clear();
    m_plan.cellsMain.clear();
    m_plan.shadowedCells = 0;
    m_plan.shadowedDraws = 0;
    m_plan.cellsShadow.clear();
    m_plan.movingCasters.clear();
    m_plan.objectsDrawn = 0;
    m_plan.cellsRebuilt = 0;

    auto visibleMain = [&](const DrawItem& i) {
        // The reach grows with size: an item of twice the radius stays visible to twice the depth.
        return view.sees(i.center, i.radius) && view.depth(i.center) < i.radius * kSmallPropReach;
    };
    auto visibleShadow = [&](const DrawItem& i) {
        return shadow && i.castShadows && shadow->sees(i.center, i.radius);
    };

    if (!batching) {
        // Emptying the cells here lets the loop further down erase them, so nothing merged earlier
        // is drawn a second time.
        for (auto& [owner, t] : m_tracked) leaveCell(t, owner);
        m_tracked.clear();
        for (const DrawItem& item : items) {
            bool main = visibleMain(item), cast = visibleShadow(item);
            if (!main && !cast) continue;
            MeshDraw d{item.mesh, item.meshVersion, item.mirrored, item.receiveShadows, {}, {}};
            if (main) addInstance(item, d.main), ++m_plan.objectsDrawn;
            if (cast) addCaster(item, d.shadow);
            m_plan.draws.push_back(std::move(d));
        }
    } else {
        m_byMesh.clear();
        // These pointers lead into the caller's vector and are used only during this call.
        for (const DrawItem& item : items) m_byMesh[item.mesh.get()].push_back(&item);
        // Walk in scene order so the draw order is stable from frame to frame.
        for (const DrawItem& item : items) {
            auto found = m_byMesh.find(item.mesh.get());
            // The first item of a mesh takes the whole group out of the map, so later items with
            // that mesh end here.
            if (found == m_byMesh.end()) continue;
            std::vector<const DrawItem*> group = std::move(found->second);
            m_byMesh.erase(found);
            std::size_t vertices = item.mesh->vertexCount();
            if (vertices <= kMergedSharedVertices ||
                (group.size() == 1 && vertices <= kMergedVertices)) {
                // Items are tracked whether or not they are in view. Those not merged yet stay in
                // the group and are drawn as instances.
                for (const DrawItem* g : group) track(*g);
                std::erase_if(group, [&](const DrawItem* g) { return m_tracked[g->owner].merged; });
                if (group.empty()) continue;
            } else {
                // A mesh may have been merged while it had a single user and now have two. Its
                // items must leave their cells, or they would be drawn both there and as
                // instances.
                for (const DrawItem* g : group) {
                    auto t = m_tracked.find(g->owner);
                    if (t == m_tracked.end()) continue;
                    leaveCell(t->second, g->owner);
                    m_tracked.erase(t);
                }
            }
            // Mirrored instances flip their winding, and receivers take another program.
            for (int kind = 0; kind < 4; ++kind) {
                // Kind 0 is unmirrored and receives shadows; kind 3 is mirrored and does not.
                bool mirrored = (kind & 1) != 0, receives = (kind & 2) == 0;
                MeshDraw d{item.mesh, item.meshVersion, mirrored, receives, {}, {}};
                auto ofKind = [&](const DrawItem* g) {
                    return g->mirrored == mirrored && g->receiveShadows == receives;
                };
                for (const DrawItem* g : group) {
                    if (!ofKind(g) || !visibleMain(*g)) continue;
                    addInstance(*g, d.main);
                    ++m_plan.objectsDrawn;
                }
                for (const DrawItem* g : group) {
                    if (ofKind(g) && visibleShadow(*g)) addCaster(*g, d.shadow);
                }
                if (d.main.count || d.shadow.count) m_plan.draws.push_back(std::move(d));
            }
        }
        // Renderers gone from the frame leave their cells.
        for (auto it = m_tracked.begin(); it != m_tracked.end();) {
            if (it->second.seen != m_frame) {
                leaveCell(it->second, it->first);
                it = m_tracked.erase(it);
            } else {
                ++it;
            }
        }
    }

    for (auto it = m_cells.begin(); it != m_cells.end();) {
        Cell& cell = it->second;
        // Must come before the rebuild: a cell without members would keep its old bounds.
        if (cell.members.empty()) {
            it = m_cells.erase(it);
            continue;
        }
        if (cell.dirty) {
            rebuild(cell);
            ++m_plan.cellsRebuilt;
        }
        if (view.seesBox(cell.lo, cell.hi)) {
            m_plan.cellsMain.push_back(&cell);
            // A cell is drawn whole, so all its members count, even those outside the view.
            m_plan.objectsDrawn += static_cast<int>(cell.members.size());
        }
        if (shadow && cell.castIndexCount > 0 && shadow->seesBox(cell.lo, cell.hi))
            m_plan.cellsShadow.push_back(&cell);
        ++it;
    }
    // Without shadows this stays at the end, so all cells form one run and both shadowed counts
    // remain 0.
    auto lit = m_plan.cellsMain.end();
    if (shadow) {
        const Frustum& lookup = lookups ? *lookups : *shadow;
        // Cells that need the lookup go to the front, and shadowedCells is the length of that run.
        // A receiving cell outside the lookup frustum joins the others.
        lit = std::stable_partition(
            m_plan.cellsMain.begin(), m_plan.cellsMain.end(),
            [&](const Cell* c) { return c->receiveShadows && lookup.seesBox(c->lo, c->hi); });
        m_plan.shadowedCells = static_cast<std::size_t>(lit - m_plan.cellsMain.begin());
        auto litDraws = std::stable_partition(m_plan.draws.begin(), m_plan.draws.end(),
                                              [](const MeshDraw& d) { return d.receiveShadows; });
        m_plan.shadowedDraws = static_cast<std::size_t>(litDraws - m_plan.draws.begin());
    }
    // Nearest first within each program's run: a software rasteriser then skips the shading of
    // most hidden fragments at the depth test.
    auto nearestFirst = [&](std::vector<const Cell*>::iterator first,
                            std::vector<const Cell*>::iterator last) {
        m_byDepth.clear();
        for (auto it = first; it != last; ++it)
            m_byDepth.emplace_back(nearestDepth(view, **it), *it);
        // Depths are worked out once per cell rather than in each comparison. The sorted copy is
        // then written back over the same run.
        std::stable_sort(m_byDepth.begin(), m_byDepth.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : m_byDepth) *first++ = entry.second;
    };
    // The two runs are sorted apart, since sorting them together would break the boundary that
    // shadowedCells describes.
    nearestFirst(m_plan.cellsMain.begin(), lit);
    nearestFirst(lit, m_plan.cellsMain.end());
    return m_plan;
}

}  // namespace engine::gl
