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

// The guide arrow: flat, pointing along +z, its face up (+y). `grow` widens the outline all
// round, for the dark rim drawn behind it.
struct GuideArrowShape {
    float length = 1.6f;
    float shaftHalfWidth = 0.17f;
    float headHalfWidth = 0.5f;
    float headLength = 0.7f;
    float thickness = 0.16f;
    float grow = 0;
};
MeshData buildGuideArrow(const GuideArrowShape& shape, Color top, Color side);

// "ramp" (1 × 1 × 1), "sphere" (diameter 1), "column" (diameter 1, height 1) and
// "guide_arrow" with its "guide_arrow_outline", and the headlights' "light_pool"
// (light_pool.h), for scene files to name in a MeshFilter.
void addRenderShapes(MeshLibrary& library, AssetCatalog* catalog);

}  // namespace engine
