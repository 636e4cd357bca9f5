#pragma once

#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// The shared chase step of the follow cameras: trail `target` at `distance` behind and
// `height` above, easing heading and height by their damping rates (per second).
struct ChaseSettings {
    float distance = 6;
    float height = 1.5f;
    float heightDamping = 2;
    float rotationDamping = 3;
};
void chaseStep(Transform& camera, const Transform& target, const ChaseSettings& s, float deltaTime);

// The main chase camera of the driving scenes.
class SmoothFollow : public Component {
  public:
    static Ref<SmoothFollow> instance;

    Ref<Transform> target;
    float distance = 6;
    float height = 1.5f;
    float heightDamping = 2;
    float rotationDamping = 3;
    std::vector<Ref<Transform>> vehicles;  // follow points, in garage order

    static void describe(ComponentTable<SmoothFollow>& t);

    void ResetCar1();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
