#include "game/interactions/follow_target.h"

namespace game {

void FollowTarget::describe(ComponentTable<FollowTarget>& t) {
    t.field("target", &FollowTarget::target);
}

void FollowTarget::onStart() {
    GameObject* end = scene().findWithTag("EndPoint");
    target = end ? Ref<Transform>(&end->transform()) : Ref<Transform>();
}

void FollowTarget::onUpdate() {
    // No end point at start, or one destroyed since: keep the last rotation.
    if (!target) return;
    transform().lookAt(target->position());
}

}  // namespace game
