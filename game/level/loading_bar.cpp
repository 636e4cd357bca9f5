/*
 * Moves a loading bar and its label, either one step per call or by a scene's real load progress.
 */
#include "game/level/loading_bar.h"

#include <cmath>

#include "game/level/number_format.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

void pulseLoadingBar(engine::Slider& bar, engine::Text& value) {
    bar.setValue(bar.value() + 1);
    value.setText(generalNumber(bar.value()) + "%");
}

// The name and both refs are taken by value because they must outlive each wait, while the engine
// is held by reference and must outlast the routine.
engine::Routine loadSceneWithBar(engine::Engine& engine, std::string scene,
                                 engine::Ref<engine::Slider> bar, engine::Ref<engine::Text> value) {
    auto load = engine.scenes().loadAsync(scene);
    load->allowSceneActivation = true;
    while (!load->isDone()) {
        bar->setValue(load->progress() * 100);
        value->setText(std::to_string(static_cast<int>(std::nearbyint(bar->value()))) + "%");
        co_await engine::WaitNextFrame{};
    }
}

}  // namespace game
