#include "app/game_runtime.h"

#include "app/ad_facilities.h"
#include "app/stop_signals.h"
#include "app/ui_overlay.h"
#include "game/interactions/collision_layers.h"
#include "platform/app/headless_app.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/procedural_meshes.h"
#include "platform/render/render.h"
#include "platform/store/prefs.h"
#include "platform/toast/toast.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/driving_facilities.h"
#include "platform/window/desktop_app.h"
#include "platform/window/window_session.h"

namespace game {

engine::Result<std::unique_ptr<GameRuntime>> GameRuntime::create(
    engine::Log& log, engine::Prefs& prefs, engine::ComponentRegistry& registry,
    const Options& options) {
    using R = engine::Result<std::unique_ptr<GameRuntime>>;
    std::unique_ptr<GameRuntime> rt(new GameRuntime());
    rt->m_input = std::make_unique<engine::Input>();
    rt->m_engine = std::make_unique<engine::Engine>(log, prefs, registry, options.contentDir);
    engine::Engine& e = *rt->m_engine;
    e.provide<engine::Input>(rt->m_input.get());
    e.provide<AutopilotSwitch>(&rt->m_autopilot);

    auto driving = engine::DrivingFacilities::install(e, options.window);
    if (!driving) return R::failure(driving.error());
    rt->m_driving = std::move(*driving);
    // Scene files name the level shapes (balls, columns, wedges) headless as in a window: the
    // colliders are built from them too.
    engine::addRenderShapes(rt->m_driving->meshes(), &e.assets());
    configureCollisionLayers(rt->m_driving->physics());

    rt->m_render = std::make_unique<engine::Render>(e);
    e.provide<engine::Render>(rt->m_render.get());
    e.addSystem(*rt->m_render);
    rt->m_ui = std::make_unique<engine::UiSystem>(e, *rt->m_input);
    rt->m_toast = std::make_unique<engine::Toast>(e);
    engine::Toast* toast = rt->m_toast.get();
    prefs.setTroubleListener([toast](const std::string& reason) {
        toast->showLong("Progress cannot be saved: " + reason);
    });

    if (options.window) {
        engine::WindowLoopOptions loop;
        if (options.fixedFrames) loop.fixedFrameSeconds = 1.0 / 60.0;
        auto session = engine::WindowSession::open(e, *rt->m_render, *rt->m_input, {}, loop);
        if (!session) return R::failure(session.error());
        rt->m_window = std::move(*session);
        rt->m_audio = std::make_unique<engine::Audio>(e, engine::openMixerBackendOrSilence(log));
        rt->m_overlay = std::make_unique<UiOverlay>(*rt->m_ui);
        rt->m_render->addOverlay(*rt->m_overlay);
        rt->m_app = &rt->m_window->app();
    } else {
        rt->m_audio =
            std::make_unique<engine::Audio>(e, std::make_unique<engine::NullAudioBackend>());
        rt->m_headlessApp = std::make_unique<engine::HeadlessApp>(e);
        e.provide<engine::App>(rt->m_headlessApp.get());
        rt->m_app = rt->m_headlessApp.get();
    }
    rt->m_ads = AdFacilities::create(e, options.ads, options.consentFile);
    // A phone app in the background is silent; so is a window that lost focus.
    engine::Audio* audio = rt->m_audio.get();
    rt->m_focusListener = rt->m_app->addFocusListener(
        [audio](bool paused) { paused ? audio->pauseAll() : audio->resumeAll(); });
    return rt;
}

GameRuntime::~GameRuntime() {
    // The scene first, while every facility its components talk to is still there; then the
    // facilities, which the engine must outlive.
    if (m_engine) m_engine->destroyScene();
    if (m_overlay) m_render->removeOverlay(*m_overlay);
    if (m_app && m_focusListener) m_app->removeFocusListener(m_focusListener);
    m_ads.reset();
    m_window.reset();
    m_overlay.reset();
    m_headlessApp.reset();
    m_audio.reset();
    if (m_engine) m_engine->prefs().setTroubleListener({});  // it shows toasts
    m_toast.reset();
    m_ui.reset();
    m_render.reset();
    m_driving.reset();
    m_engine.reset();
}

bool GameRuntime::turn(const std::function<bool()>& beforeFrame) {
    if (m_window) {
        m_window->loop().setBeforeFrame(beforeFrame);
        return m_window->loop().turn();
    }
    m_input->beginFrame();
    if (stopSignalled()) m_engine->requestQuit();
    if (beforeFrame && !beforeFrame()) return false;
    m_engine->frame(1.0 / 60.0);
    return !m_engine->quitRequested();
}

}  // namespace game
