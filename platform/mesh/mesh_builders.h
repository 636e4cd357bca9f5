#pragma once

#include "platform/mesh/mesh_data.h"

namespace engine {

// Procedural meshes, centred on the origin unless said otherwise, with normals and one colour.
// Subdivided faces give deformation (dents) vertices to move.

// A box of `size`; each face is a grid of `subdivisions` × `subdivisions` quads.
MeshData buildBox(Vec3 size, int subdivisions = 1, Color color = {});
// A flat grid on y = 0 facing up, `size.x` across and `size.y` along z, cells × cells quads.
MeshData buildPlane(Vec2 size, int cellsX, int cellsZ, Color color = {});
// A closed cylinder around the x axis (a wheel): `radius`, `width` along x.
MeshData buildCylinder(float radius, float width, int segments, Color color = {});

// One face grid of a box: `origin` is the corner, `du`/`dv` the edges, cross(du, dv) the
// outward normal. Used by the builders above and by the vehicle body builder.
void appendGrid(MeshData& mesh, Vec3 origin, Vec3 du, Vec3 dv, int cellsU, int cellsV, Color color);
// A box from `lo` to `hi` with each face a grid: nx × ny × nz quads along the edges.
void appendBox(MeshData& mesh, Vec3 lo, Vec3 hi, int nx, int ny, int nz, Color color);

}  // namespace engine
