#pragma once

#include <cstdint>
#include <vector>

#include "platform/mesh/mesh_data.h"

namespace engine {

// The triangles of a coarser version of `mesh`, over the mesh's own vertices, for drawing it
// where detail does not show (the shadow pass). Vertices are gathered into a grid of
// `cellsAlongLongest` cells along the longest side of the bounds; in each cell the vertex
// furthest from the centre stands for the others, so the outline stays where it was. Triangles
// that fold onto a line or a point are dropped, and so are repeats. Because the triangles index
// the mesh's own vertices, a dent that moves them moves the coarse version with it.
std::vector<std::uint32_t> clusteredIndices(const MeshData& mesh, int cellsAlongLongest);

}  // namespace engine
