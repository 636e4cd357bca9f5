#include "game/interactions/items.h"

#include "platform/physics/rigidbody.h"

namespace game {

void items::onTriggerEnter(GameObject& other) {
    if (!other.compareTag("football")) return;
    // A ball whose body sits on a child has none of its own; the child's is released below.
    if (auto* own = other.getComponent<Rigidbody>()) own->isKinematic = false;
    if (auto* first = other.getComponentInChildren<Rigidbody>()) first->isKinematic = false;
}

}  // namespace game
