#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
struct PointerEventData;
}

namespace game {

using namespace engine;

// Circles its object around `target` at `distance`: a slow turn by itself, and while the
// player drags on the screen the drag steers yaw and pitch, pitch held between the limits.
// Position and rotation ease towards their goals every frame.
class MouseOrbitScript : public Component {
  public:
    Ref<Transform> target;
    float distance = 10;    // world units
    float lerpSpeed = 15;   // per second
    float xSpeed = 250;     // yaw gain of a horizontal drag
    float ySpeed = 120;     // pitch gain of a vertical drag
    float yMinLimit = -20;  // degrees
    float yMaxLimit = 80;
    bool isDrag = false;
    Quat rotation{1, 0, 0, 0};  // this frame's goal
    Vec3 position{0, 0, 0};
    float x = 0;  // yaw, degrees
    float y = 0;  // pitch, degrees

    static void describe(ComponentTable<MouseOrbitScript>& t);

    void HandleDragEvent();
    void OnPointerDrag(const PointerEventData& eventData);
    void OnEndDrag(const PointerEventData& eventData);
    // One turn added below -360, one taken off above 360, then clamped.
    static float ClampAngle(float angle, float min, float max);

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
