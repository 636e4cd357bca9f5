#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// Keeps its object trailing behind and above a chosen candidate with damping, facing it (the
// guide arrow travelling with the car). Runs after every per-frame step, so it sees where the
// candidate got to this frame.
class SmoothFollowArrow : public Component {
  public:
    Ref<Transform> target;
    float distance = 6;         // units behind the target
    float height = 1.5f;        // units above it
    float heightDamping = 2;    // per second
    float rotationDamping = 3;  // per second
    std::vector<Ref<GameObject>> cameraTargets;
    Ref<GameObject> CameraTarget;

    static void describe(ComponentTable<SmoothFollowArrow>& t);

    // Follows candidate `id`, counted from 1.
    void SwitchTarget(int id);

    void onStart() override;
    void onLateUpdate() override;

  private:
    [[maybe_unused]] std::int32_t cameraPosition = 2;  // not used
};

}  // namespace game
