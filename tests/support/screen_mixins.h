#pragma once

// Mixins of the engine fixture (engine_fixture.h) for what the player sees and hears: the
// screen layer, the renderer's scene side, the app service and the sound.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/headless_app.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/register_audio_components.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/render/render_components.h"
#include "platform/toast/toast.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_host.h"

namespace engine::test {

// The screen layer with the toast, fed by calling the input directly as the window's event
// pump would: fingers go down, move and lift between frames. The widgets are registered.
class UiScreen {
  public:
    explicit UiScreen(EngineHost& host)
        : ui(*host.engine, input), toast(*host.engine), m_host(host) {
        registerUiComponents(host.registry);
    }

    // One frame as the window loop runs it: the frame, then the input's edges are cleared.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_host.engine->frame(1.0 / 60);
            input.beginFrame();
        }
    }
    void tap(Vec2 at, int finger = 0) {
        input.pointerDown(finger, at);
        frame();
        input.pointerUp(finger, at);
        frame();
    }
    Vec2 centreOf(const std::string& path) {
        auto r = ui.screenRectOf(m_host.object(path));
        EXPECT_TRUE(r.has_value()) << path << " is not on screen";
        return r ? r->centre() : Vec2(-1, -1);
    }

    Input input;
    UiSystem ui;
    Toast toast;

  private:
    EngineHost& m_host;
};

// The renderer's scene side (a system and the Render service) with no backend attached, and
// the render components.
class Rendering {
  public:
    explicit Rendering(EngineHost& host)
        : render(std::make_unique<Render>(*host.engine)), m_provided(*host.engine, render.get()) {
        host.engine->addSystem(*render);
        registerRenderComponents(host.registry);
    }

    std::unique_ptr<Render> render;

  private:
    Provided<Render> m_provided;
};

// The headless app as the App service.
class HeadlessAppService {
  public:
    explicit HeadlessAppService(EngineHost& host)
        : app(std::make_unique<HeadlessApp>(*host.engine)), m_provided(*host.engine, app.get()) {}

    std::unique_ptr<HeadlessApp> app;

  private:
    Provided<App> m_provided;
};

// The sound on the recording null backend, so a test reads back every clip started; the audio
// components.
class RecordedAudio {
  public:
    explicit RecordedAudio(EngineHost& host) : audio(*host.engine, recorder()) {
        registerAudioComponents(host.registry);
    }

    // How many clips named `clip` were started.
    int played(std::string_view clip) const {
        int n = 0;
        for (const auto& r : sound->started()) n += r.clip == clip;
        return n;
    }

    NullAudioBackend* sound = nullptr;
    Audio audio;

  private:
    std::unique_ptr<NullAudioBackend> recorder() {
        auto backend = std::make_unique<NullAudioBackend>();
        sound = backend.get();
        return backend;
    }
};

}  // namespace engine::test
