#include "game/level/instant_restart.h"

#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"

namespace game {

void InstantRestart::describe(ComponentTable<InstantRestart>& /*t*/) {}

void InstantRestart::onUpdate() {
    const auto* input = engine().service<Input>();
    if (!input) return;
    bool pad = input->controllerButton(Input::Button::North);
    bool pressed = input->keyPressed("R") || (pad && !m_padHeld);
    m_padHeld = pad;
    if (!pressed) return;
    // A restart from the pause panel must not start the new drive paused.
    engine().time().timeScale = 1;
    const std::string name = engine().scene().name();
    log().write("Instant restart of " + name);
    engine().scenes().load(name);
}

}  // namespace game
