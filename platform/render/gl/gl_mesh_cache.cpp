#include "platform/render/gl/gl_mesh_cache.h"

#include <vector>

#include "platform/mesh/mesh_simplify.h"
#include "platform/render/gl/gl_layout.h"

namespace engine::gl {

namespace {

constexpr std::uint64_t kEvictAfterFrames = 240;

// An index buffer is filled through GL_ELEMENT_ARRAY_BUFFER with no vertex array bound, so the
// binding changes nothing a VAO holds. WebGL fixes a buffer's kind at its first binding and
// refuses one first bound elsewhere (GL_COPY_WRITE_BUFFER) as indices: nothing would draw.
void fillIndexBuffer(GLuint ibo, GLsizeiptr bytes, const void* data) {
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
}
// Meshes from this many triangles get coarse shadow triangles: a car body (thousands) does,
// the level's shapes (dozens to a few hundred) do not.
constexpr std::size_t kShadowProxyTriangles = 1024;
// About 28 cm cells on a 4.5 m car: a shadow texel is 10 cm at the default settings, so the
// outline moves by a texel or two at most.
constexpr int kShadowProxyCells = 16;

std::vector<GpuVertex> toGpu(const MeshData& m) {
    std::vector<GpuVertex> out(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        GpuVertex& v = out[i];
        Vec3 p = m.positions[i];
        Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        Color c = i < m.colors.size() ? m.colors[i] : Color{};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        v.color[0] = toByte(c.r), v.color[1] = toByte(c.g), v.color[2] = toByte(c.b),
        v.color[3] = toByte(c.a);
    }
    return out;
}

std::vector<std::uint32_t> indicesFor(const MeshData& m, const std::vector<std::uint32_t>& from) {
    std::vector<std::uint32_t> out;
    out.reserve(from.size());
    auto count = static_cast<std::uint32_t>(m.positions.size());
    bool flip = windingOpposesNormals(m);
    for (std::size_t i = 0; i + 2 < from.size(); i += 3) {
        std::uint32_t a = from[i], b = from[i + 1], c = from[i + 2];
        // Out-of-range indices would read past the buffer; such triangles are dropped.
        if (a >= count || b >= count || c >= count) continue;
        if (flip) std::swap(b, c);
        out.insert(out.end(), {a, b, c});
    }
    return out;
}

void makeVao(GLuint& vao, GLuint vbo, GLuint ibo, GLuint instanceBuffer) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    pointVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (instanceBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        enableInstanceAttributes();
        pointInstanceAttributes(0);
    }
    glBindVertexArray(0);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, g] : m_meshes) release(g);
    for (auto& [id, c] : m_cells) {
        glDeleteVertexArrays(1, &c.vao);
        glDeleteBuffers(1, &c.vbo);
        glDeleteBuffers(1, &c.ibo);
    }
}

void GlMeshCache::release(GpuMesh& g) {
    glDeleteVertexArrays(2, g.vao);
    glDeleteVertexArrays(2, g.shadowVao);
    glDeleteBuffers(2, g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteBuffers(1, &g.shadowIbo);
    g = GpuMesh{};
}

void GlMeshCache::makeShadowIndices(GpuMesh& g, const MeshData& mesh) {
    if (mesh.triangleCount() < kShadowProxyTriangles) return;
    // Worked out once, from the mesh as first seen: the coarse triangles index its vertices,
    // so later changes to them carry over.
    std::vector<std::uint32_t> indices =
        indicesFor(mesh, clusteredIndices(mesh, kShadowProxyCells));
    if (indices.empty() || indices.size() * 2 > mesh.indices.size()) return;
    glGenBuffers(1, &g.shadowIbo);
    fillIndexBuffer(g.shadowIbo, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.data());
    g.shadowIndexCount = static_cast<GLsizei>(indices.size());
}

void GlMeshCache::upload(GpuMesh& g, const MeshData& mesh, int slot, GLuint instanceBuffer) {
    glBindVertexArray(0);
    std::vector<GpuVertex> vertices = toGpu(mesh);
    auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex));
    if (!g.vbo[slot]) {
        glGenBuffers(1, &g.vbo[slot]);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo[slot]);
    if (bytes == g.vertexBytes[slot]) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(),
                     g.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        g.vertexBytes[slot] = bytes;
    }
    std::vector<std::uint32_t> indices = indicesFor(mesh, mesh.indices);
    auto indexBytes = static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t));
    // Changed vertices usually keep their triangles; the index buffer is only replaced when
    // its contents could differ in size.
    if (!g.ibo || indexBytes != g.indexBytes || !g.dynamic) {
        if (!g.ibo) glGenBuffers(1, &g.ibo);
        fillIndexBuffer(g.ibo, indexBytes, indices.data());
        g.indexBytes = indexBytes;
    }
    g.indexCount = static_cast<GLsizei>(indices.size());
    if (!g.vao[slot]) makeVao(g.vao[slot], g.vbo[slot], g.ibo, instanceBuffer);
    if (g.shadowIbo && !g.shadowVao[slot])
        makeVao(g.shadowVao[slot], g.vbo[slot], g.shadowIbo, instanceBuffer);
    glBindVertexArray(0);
}

GlMeshCache::GpuMesh& GlMeshCache::get(const std::shared_ptr<const MeshData>& mesh,
                                       std::uint64_t version, GLuint instanceBuffer) {
    GpuMesh& g = m_meshes[mesh.get()];
    if (g.vao[0] && g.source.lock() != mesh) release(g);  // the address was freed and reused
    if (!g.vao[0]) {
        g.source = mesh;
        g.version = version;
        makeShadowIndices(g, *mesh);
        upload(g, *mesh, 0, instanceBuffer);
    } else if (g.version != version) {
        g.dynamic = true;
        g.version = version;
        g.current ^= 1;
        upload(g, *mesh, g.current, instanceBuffer);
        ++m_updates;
    }
    g.lastUsed = m_frame;
    return g;
}

void GlMeshCache::endFrame() {
    ++m_frame;
    m_updates = 0;
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired() || m_frame - it->second.lastUsed > kEvictAfterFrames) {
            release(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

GlMeshCache::GpuCell& GlMeshCache::cell(const DrawPlanner::Cell& cell) {
    GpuCell& g = m_cells[cell.id];
    if (g.revision == cell.revision && g.vao) return g;
    glBindVertexArray(0);
    if (!g.vao) {
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        makeVao(g.vao, g.vbo, g.ibo, 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cell.vertices.size() * sizeof(GpuVertex)),
                 cell.vertices.data(), GL_STATIC_DRAW);
    fillIndexBuffer(g.ibo, static_cast<GLsizeiptr>(cell.indices.size() * sizeof(std::uint32_t)),
                    cell.indices.data());
    g.indexCount = static_cast<GLsizei>(cell.indices.size());
    g.revision = cell.revision;
    return g;
}

void GlMeshCache::syncCells(const DrawPlanner::Cells& cells) {
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        bool alive = false;
        for (const auto& [key, c] : cells) {
            if (c.id == it->first) {
                alive = true;
                break;
            }
        }
        if (alive) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = m_cells.erase(it);
    }
}

}  // namespace engine::gl
