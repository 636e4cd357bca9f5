/*
 * Publishes the latest created component through a static reference and lists its one setting by
 * name.
 */
#include "game/interactions/force_value.h"

namespace game {

Ref<ForceValue> ForceValue::instance;

void ForceValue::describe(ComponentTable<ForceValue>& t) { t.field("speed", &ForceValue::speed); }

void ForceValue::onCreate() { instance = Ref<ForceValue>(this); }

}  // namespace game
