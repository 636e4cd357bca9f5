#pragma once

#include <vector>

#include "game/level/smooth_follow.h"

namespace game {

// The chase camera with a target picked by number from its own list; it moves after every
// per-frame update so it sees where its target ended up this frame.
class SmoothFollowVehicles : public Component {
  public:
    Ref<Transform> target;
    float distance = 6;
    float height = 1.5f;
    float heightDamping = 2;
    float rotationDamping = 3;
    std::vector<Ref<Transform>> cameraTaget;

    static void describe(ComponentTable<SmoothFollowVehicles>& t);

    // Follows cameraTaget[id - 1].
    void SwitchCameraTarget(int id);

    void onStart() override;
    void onLateUpdate() override;
};

}  // namespace game
