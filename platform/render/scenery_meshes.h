#pragma once

#include "platform/mesh/mesh_data.h"

namespace engine {

class AssetCatalog;
class MeshLibrary;

// Low-poly shapes for the world around a level: hills, peaks, trees, rocks, towers and clouds.
// Each fills a 1 × 1 × 1 box centred on the origin, so a scene's scale is the shape's size, and
// each stays under the renderer's limit for still meshes merged into their ground cell (64
// vertices): hundreds of them cost a few draws, not one each. Flat-shaded, in one colour.

// A six-sided cone, its base at y = -0.5 and its tip at +0.5.
MeshData buildPeak(Color color = {});
// A four-sided pyramid on a square base.
MeshData buildPyramid(Color color = {});
// A six-sided column with flat caps.
MeshData buildPrism(Color color = {});
// An icosahedron: a rough ball for tree crowns, clouds, hills and ice.
MeshData buildBlob(Color color = {});

// A flat 1 × 1 square facing up: paint on a road, two triangles where a box takes twelve.
MeshData buildTile(Color color = {});

// "peak", "pyramid", "prism", "blob" and "tile", for scene files to name in a MeshFilter.
void addSceneryShapes(MeshLibrary& library, AssetCatalog* catalog);

}  // namespace engine
