#pragma once

#include "platform/mesh/mesh_data.h"

namespace engine {

// The patch of road a pair of headlamps lights, as a flat sheet for an additive material: it
// starts at the origin (the bumper) and widens along +z; its vertex colours are the share of
// the beam's light that reaches each point (dim at the bumper, brightest some ten metres out,
// gone at the far end and the sides), so the sheet needs no lighting of its own.
struct LightPoolShape {
    float length = 36;      // metres ahead of the bumper
    float nearHalf = 1.4f;  // half widths, metres
    float farHalf = 6.0f;   // within a narrow deck: past its edge a pool would glow over the void
    int rows = 14;          // fine enough for the falloff to read as smooth
    int columns = 8;
};
MeshData buildLightPool(const LightPoolShape& shape = {});

// The share of the beam's light at `along` (0 at the bumper, 1 at the far end) and `across`
// (-1 left edge to 1 right edge).
float lightPoolShare(float along, float across);

}  // namespace engine
