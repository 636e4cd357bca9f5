#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The loading overlay's two ways of moving its bar, shared by the level driver, the result
// screen and free drive.

// The per-frame pulse while a screen's `LoadingCheck` is set: one more on the bar, and the
// bar's value in its shortest form followed by "%".
void pulseLoadingBar(engine::Slider& bar, engine::Text& value);

// A timed routine: loads `scene` asynchronously with activation allowed, and each frame until
// it is done shows the load progress times 100 on `bar` and, rounded (halves to even), with
// "%" on `value`. A scene outside the build list is logged by the scene manager and ends it.
engine::Routine loadSceneWithBar(engine::Engine& engine, std::string scene,
                                 engine::Ref<engine::Slider> bar, engine::Ref<engine::Text> value);

}  // namespace game
