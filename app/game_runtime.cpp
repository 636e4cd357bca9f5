/*
 * Assembles the engine and its facilities for a window or a headless run, carries out single turns
 * and takes everything down again. `create` builds in dependency order and hands out raw pointers
 * and references between the parts, so the destructor has to undo those links before it frees what
 * they point to. The two kinds of run share the engine, physics, rendering, interface and
 * services, and differ in the app object, the audio backend and the way a turn is made.
 */
#include "app/game_runtime.h"

#include <filesystem>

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
#include "platform/services/local_game_services.h"
#include "platform/store/prefs.h"
#include "platform/store/saved_blobs.h"
#include "platform/toast/toast.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/driving_facilities.h"
#include "platform/window/desktop_app.h"
#include "platform/window/window_session.h"

namespace game {

engine::Result<std::unique_ptr<GameRuntime>> GameRuntime::create(
    engine::Log& log, engine::Prefs& prefs, engine::ComponentRegistry& registry,
    const Options& options, const GameServicesOptions& services) {
    using R = engine::Result<std::unique_ptr<GameRuntime>>;
    // Each early return below destroys this object half built, which is why the destructor tests
    // pointers such as `m_app` and `m_overlay` before using them.
    std::unique_ptr<GameRuntime> rt(new GameRuntime());
    rt->m_input = std::make_unique<engine::Input>();
    rt->m_engine = std::make_unique<engine::Engine>(log, prefs, registry, options.contentDir);
    engine::Engine& e = *rt->m_engine;
    e.provide<engine::Input>(rt->m_input.get());
    e.provide<AutopilotSwitch>(&rt->m_autopilot);
    rt->m_blobs = std::make_unique<engine::SavedBlobs>(options.dataDir, log);
    e.provide<engine::SavedBlobs>(rt->m_blobs.get());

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
    if (engine::Status s = rt->startGameServices(log, options.contentDir, services); !s)
        return R::failure(s.error());
    engine::Toast* toast = rt->m_toast.get();
    // The listener keeps a raw pointer to the toast, while `prefs` belongs to the caller and can
    // outlive it, so the destructor clears the listener before the toast goes.
    prefs.setTroubleListener([toast](const std::string& reason) {
        toast->showLong("Progress cannot be saved: " + reason);
    });

    if (options.window) {
        engine::WindowLoopOptions loop;
        if (options.fixedFrames) loop.fixedFrameSeconds = 1.0 / 60.0;
        loop.screenshotDir =
            engine::defaultScreenshotDir(options.dataDir.empty() ? "." : options.dataDir);
        auto session = engine::WindowSession::open(e, *rt->m_render, *rt->m_input, {}, loop);
        if (!session) return R::failure(session.error());
        rt->m_window = std::move(*session);
        rt->m_audio = std::make_unique<engine::Audio>(e, engine::openMixerBackendOrSilence(log));
        rt->m_overlay = std::make_unique<UiOverlay>(*rt->m_ui);
        rt->m_render->addOverlay(*rt->m_overlay);
        // `m_app` does not own anything: it points into the window session here and to the
        // headless app in the other branch.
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
    // The handle is kept because the listener holds a raw pointer to the audio and has to be
    // removed before the audio is destroyed.
    rt->m_focusListener = rt->m_app->addFocusListener(
        [audio](bool paused) { paused ? audio->pauseAll() : audio->resumeAll(); });
    return rt;
}

GameRuntime::~GameRuntime() {
    // The scene first, while every facility its components talk to is still there; then the
    // facilities, which the engine must outlive.
    if (m_engine) m_engine->destroyScene();
    // The renderer still refers to the overlay, so it is told to let go before the overlay is
    // freed further down.
    if (m_overlay) m_render->removeOverlay(*m_overlay);
    // This has to come before the window and the headless app are reset, since `m_app` points into
    // one of them.
    if (m_app && m_focusListener) m_app->removeFocusListener(m_focusListener);
    m_ads.reset();
    m_window.reset();
    m_overlay.reset();
    m_headlessApp.reset();
    m_audio.reset();
    m_services.reset();
    if (m_engine) m_engine->prefs().setTroubleListener({});  // it shows toasts
    m_toast.reset();
    m_blobs.reset();
    m_ui.reset();
    m_render.reset();
    m_driving.reset();
    m_engine.reset();
}

engine::Status GameRuntime::startGameServices(engine::Log& log, const std::string& contentDir,
                                              const GameServicesOptions& options) {
    // A content folder without the settings (a cut-down one for a test or a tool) runs without
    // the facility; a file that is there must be right.
    const std::string file = contentDir + "/" + kGameServicesFile;
    // With an error code `exists` does not throw; if the file's state cannot be determined it
    // returns false, and the services stay off as for a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        log.write(std::string(kGameServicesFile) +
                  ": not in the content folder; game services are off");
        return {};
    }
    auto settings = readGameServicesFile(contentDir);
    if (!settings) return engine::Status::failure(settings.error());
    // The settings are moved into the member first because the engine is later given a pointer to
    // the ids inside it, which a local would not keep alive.
    m_servicesSettings = std::move(*settings);
    // An empty data folder keeps the records in memory, so nothing is written to disk and they are
    // gone after the run.
    auto records = options.dataDir.empty()
                       ? engine::ServicesRecords::inMemory()
                       : engine::ServicesRecords::open(
                             options.dataDir + "/" + engine::kGameServicesFileName, log);
    if (!records) return engine::Status::failure(records.error());
    m_services = std::make_unique<engine::LocalGameServices>(*m_engine, m_servicesSettings.catalog,
                                                             std::move(*records));
    m_services->setSignedIn(options.signedIn);
    m_engine->provide<GameServiceIds>(&m_servicesSettings.ids);
    return {};
}

bool GameRuntime::turn(const std::function<bool()>& beforeFrame) {
    if (m_window) {
        // The callback is handed over anew each turn, since the one passed in belongs to the
        // current call.
        m_window->loop().setBeforeFrame(beforeFrame);
        return m_window->loop().turn();
    }
    // The input's frame begins before the callback, because the scenario sends its pointer events
    // from there and they are meant for the frame about to run.
    m_input->beginFrame();
    // The request comes before the callback, so the game loop's check sees it at once and stops
    // without running another frame.
    if (stopSignalled()) m_engine->requestQuit();
    // An empty callback counts as consent. A false answer skips the frame altogether.
    if (beforeFrame && !beforeFrame()) return false;
    m_engine->frame(1.0 / 60.0);
    // A quit requested during the frame ends the run now, without waiting for the next callback.
    return !m_engine->quitRequested();
}

}  // namespace game
