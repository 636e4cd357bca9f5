#pragma once

#include "platform/mesh/mesh_data.h"

namespace engine {

class AssetCatalog;
class MeshLibrary;

// Level shapes beside the box, plane and wheel of platform/mesh, centred on the origin of
// their bounds, in one colour (the renderer multiplies it by the material's colour). Winding
// as MeshData asks: clockwise seen from outside.

// A wedge on a width × length base (x × z) rising along +z from nothing to `height`.
MeshData buildRamp(float width = 1, float height = 1, float length = 1, Color color = {});
// Upright along y with flat caps (columns, barrels, posts).
MeshData buildUprightCylinder(float radius = 0.5f, float height = 1, int segments = 24,
                              Color color = {});
MeshData buildSphere(float radius = 0.5f, int segments = 24, int rings = 16, Color color = {});

// "ramp" (1 × 1 × 1), "sphere" (diameter 1) and "column" (diameter 1, height 1), for scene
// files to name in a MeshFilter.
void addRenderShapes(MeshLibrary& library, AssetCatalog* catalog);

}  // namespace engine
