#pragma once

#include "game/settings/register_settings_components.h"
#include "platform/input/input.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace game::testing {

// The screen, the renderer's settings and the recorded sound, with the input as the service
// the settings reach it by, and the settings' components.
class SettingsWorld
    : public engine::test::EngineFixture<engine::test::SceneText, engine::test::UiScreen,
                                         engine::test::Rendering, engine::test::RecordedAudio> {
  protected:
    SettingsWorld() : EngineFixture(TEST_CONTENT_DIR) { registerSettingsComponents(registry); }

    engine::Provided<engine::Input> m_providedInput{*engine, &input};
};

}  // namespace game::testing
