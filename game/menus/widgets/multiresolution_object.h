#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class MeshRenderer;
}

namespace game {

using namespace engine;

// Multires's twin: the same stretch once at start, with the screen size read after the
// orientation request and the renderer lookup.
class MultiresolutionObject : public Component {
  public:
    float x = 0;
    float y = 0;
    Ref<MeshRenderer> render;

    static void describe(ComponentTable<MultiresolutionObject>& t);

    // Multiplies the local x position of `obj` by the factor of the current screen.
    static void MultiScaleX(GameObject& obj);

    void onStart() override;
};

}  // namespace game
