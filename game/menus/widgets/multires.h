#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class MeshRenderer;
}

namespace game {

using namespace engine;

// The menus' 2D sprites (flat boards drawn by a mesh renderer) are laid out for an 800 × 480
// screen. The factor that stretches them horizontally to the screen's aspect: 1 at 5:3.
float resolutionFactor(int screenWidth, int screenHeight);

// Multiplies the local x scale and x position of `object` by the factor, y and z unchanged.
void stretchToScreen(Transform& object, float factor);

// Stretches its sprite object once at start to the screen's aspect and asks for landscape.
// Reads the screen size before the orientation request.
class Multires : public Component {
  public:
    float x = 0;  // reference width, set at start
    float y = 0;  // reference height, set at start
    Ref<MeshRenderer> render;

    static void describe(ComponentTable<Multires>& t);

    void onStart() override;
};

}  // namespace game
