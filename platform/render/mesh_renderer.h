#pragma once

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace engine {

// Draws the mesh of its object's MeshFilter with a material. The final colour of a vertex is its
// mesh colour times the material's colour times `color`, so a white material and a `color` give a
// per-object colour.
class MeshRenderer : public Component {
  public:
    Material material;
    Color color{1, 1, 1, 1};
    bool castShadows = true;
    // Off for what no caster can ever reach (a floor far below the track, far scenery): drawn
    // without the per-pixel shadow lookup, the largest cost of a software-drawn frame.
    bool receiveShadows = true;

    static void describe(ComponentTable<MeshRenderer>& t);
};

}  // namespace engine
