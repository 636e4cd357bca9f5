/*
 * Finds the mesh for a name when it is first needed and replaces it with a private copy on the
 * first write. Reads prefer the private copy, then the shared mesh.
 */
#include "platform/mesh/mesh_filter.h"

#include "platform/core/engine.h"
#include "platform/mesh/mesh_library.h"

namespace engine {

void MeshFilter::describe(ComponentTable<MeshFilter>& t) { t.field("mesh", &MeshFilter::mesh); }

void MeshFilter::onCreate() { resolve(); }

// A name the library does not know still counts as resolved, so it is looked up once. Without a
// scene or library nothing is marked, and the next read tries again.
void MeshFilter::resolve() const {
    if (m_resolved || m_own) return;
    if (mesh.empty()) return;
    if (!gameObject().scene()) return;
    if (auto* library = gameObject().scene()->engine().service<MeshLibrary>()) {
        m_shared = library->find(mesh.name);
        m_resolved = true;
    }
}

const MeshData& MeshFilter::meshData() const {
    static const MeshData kEmpty;
    if (m_own) return *m_own;
    resolve();
    return m_shared ? *m_shared : kEmpty;
}

MeshData& MeshFilter::mutableMesh() {
    if (!m_own) {
        resolve();
        m_own = m_shared ? std::make_shared<MeshData>(*m_shared) : std::make_shared<MeshData>();
        m_shared.reset();
    }
    ++m_version;
    return *m_own;
}

void MeshFilter::setMesh(std::shared_ptr<const MeshData> data) {
    m_own.reset();
    m_shared = std::move(data);
    // Keeps a later read from replacing this mesh, even a null one, with the named one.
    m_resolved = true;
    ++m_version;
}

std::shared_ptr<const MeshData> MeshFilter::meshHandle() const {
    if (m_own) return m_own;
    resolve();
    return m_shared;
}

void MeshFilter::setVertices(std::vector<Vec3> positions) {
    MeshData& m = mutableMesh();
    m.positions = std::move(positions);
}

}  // namespace engine
