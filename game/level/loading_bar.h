#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The loading panel's creep while its progress flag is set: one more on the bar each frame, and
// the label shows the bar's value followed by "%" (12%, never 12.0%).
void creepLoadingBar(Ref<Slider>& bar, Ref<Text>& value);

// Loads `scene` asynchronously, activated as soon as it is ready, and shows its progress on the
// bar (progress times 100) and the label (rounded, halves to even, followed by "%") every frame
// until the load is done. The routine belongs to whichever component starts it.
Routine loadSceneWithBar(Engine& engine, std::string scene, Ref<Slider> bar, Ref<Text> value);

}  // namespace game
