#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// Keeps its object (a pointer or marker) turned towards the level's end point: the object
// tagged "EndPoint" that is shown when this component starts.
class FollowTarget : public Component {
  public:
    Ref<Transform> target;  // replaced at start

    static void describe(ComponentTable<FollowTarget>& t);

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
