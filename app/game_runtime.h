#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/game_services_file.h"
#include "game/level/autopilot_switch.h"
#include "platform/ads/ad_network_settings.h"
#include "platform/core/result.h"

namespace engine {
class App;
class Audio;
class ComponentRegistry;
class DrivingFacilities;
class Engine;
class Input;
class LocalGameServices;
class Log;
class Prefs;
class Render;
class SavedBlobs;
class Toast;
class UiSystem;
class WindowSession;
}  // namespace engine

namespace game {

class UiOverlay;
struct AdFacilities;

struct GameServicesOptions {
    // Where the game-services facility keeps its records; empty: in memory, for this run.
    std::string dataDir;
    bool signedIn = true;  // signed in to game services from the start
};

// Every facility the game runs on, set up in one engine: physics and vehicles, meshes, the
// renderer (drawing only with a window), screen widgets, the toast, the ad network and the
// consent dialogs, audio (silent headless), the app service, input, the game-services facility
// and the autopilot switch. The game binary, the level tests and the benchmarks share it, so
// they run the game the same way.
class GameRuntime {
  public:
    struct Options {
        std::string contentDir;
        bool window = false;
        bool fixedFrames = false;  // a window run with 1/60 s frames, for reproducible pictures
        engine::AdNetworkSettings ads = {};
        std::string consentFile = {};  // empty: consent answers in memory only
        // The data folder: the best drives' ghosts are kept there, and F12 pictures go there
        // when the user has no pictures folder. Empty: ghosts in memory for this run, pictures
        // in the working folder.
        std::string dataDir = {};
    };

    static engine::Result<std::unique_ptr<GameRuntime>> create(
        engine::Log& log, engine::Prefs& prefs, engine::ComponentRegistry& registry,
        const Options& options, const GameServicesOptions& services = {});
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    engine::Engine& engine() { return *m_engine; }
    engine::Input& input() { return *m_input; }
    engine::Render& render() { return *m_render; }
    engine::UiSystem& ui() { return *m_ui; }
    AutopilotSwitch& autopilot() { return m_autopilot; }
    engine::WindowSession* window() { return m_window.get(); }
    engine::App& app() { return *m_app; }
    // Null when the content folder has no game-services settings.
    engine::LocalGameServices* services() { return m_services.get(); }
    AdFacilities& ads() { return *m_ads; }

    // One turn: headless, a frame of exactly 1/60 s; in a window, the window's events, then a
    // wall-clock frame, drawn and shown. `beforeFrame` runs after the events and before the
    // frame; returning false ends the run. False once the run should end.
    bool turn(const std::function<bool()>& beforeFrame);

  private:
    GameRuntime() = default;
    engine::Status startGameServices(engine::Log& log, const std::string& contentDir,
                                     const GameServicesOptions& options);

    std::unique_ptr<engine::Input> m_input;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::Render> m_render;
    std::unique_ptr<engine::UiSystem> m_ui;
    std::unique_ptr<engine::Toast> m_toast;
    std::unique_ptr<engine::SavedBlobs> m_blobs;
    GameServicesSettings m_servicesSettings;
    std::unique_ptr<engine::LocalGameServices> m_services;
    std::unique_ptr<engine::Audio> m_audio;
    std::unique_ptr<engine::DrivingFacilities> m_driving;
    std::unique_ptr<engine::App> m_headlessApp;
    std::unique_ptr<engine::WindowSession> m_window;
    std::unique_ptr<UiOverlay> m_overlay;
    std::unique_ptr<AdFacilities> m_ads;
    engine::App* m_app = nullptr;  // the window's or the headless one
    AutopilotSwitch m_autopilot;
    int m_focusListener = 0;
};

}  // namespace game
