/*
 * Turns a window's events and clock into engine frames. Each turn drains the events through
 * handle() into the input state, then either naps while paused or measures a time step, runs and
 * presents a frame, and lets pace() sleep out what is left of the chosen period. Focus and
 * minimise events meet in updatePause(), which releases held input and resets the frame clock. The
 * pause flag, the last frame's start and the trust in vsync carry over from turn to turn.
 */
#include "platform/window/window_loop.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/render/thread_stopwatch.h"
#include "platform/window/window_event.h"
#include "platform/window/window_surface.h"

namespace engine {

namespace {
// Upper bound on one paused wait, so a quit asked of the engine without a window event is still
// noticed within a quarter of a second.
constexpr double kPausedWaitSeconds = 0.25;
}

WindowLoop::WindowLoop(Engine& engine, WindowSurface& surface, Input& input,
                       WindowLoopOptions options)
    : m_engine(engine), m_surface(surface), m_input(input), m_options(std::move(options)) {}

void WindowLoop::run() {
    while (turn()) {
    }
}

bool WindowLoop::turn() {
    m_input.beginFrame();
    WindowEvent e;
    while (m_surface.pollEvent(e)) handle(e);
    if (m_closed || m_engine.quitRequested()) return false;

    if (m_paused) {
        // Sleep until something happens rather than spin; no frame runs.
        if (m_surface.waitEvent(e, kPausedWaitSeconds)) handle(e);
        // An event that ends the pause still returns here: the first frame runs on the next turn,
        // after the rest of the queue is drained.
        return !m_closed && !m_engine.quitRequested();
    }

    // The game binary's scripts act here, after the window's events and before the frame, so
    // what they press is seen by this frame like a real press.
    if (m_beforeFrame && !m_beforeFrame()) return false;

    double start = m_surface.now();
    double nominal = 1.0 / std::max(m_surface.refreshRate(), 1.0);
    // A negative m_lastFrame marks the first frame and the first after a pause. Both count one
    // refresh, 1/60 s at 60 Hz, however long the game was away.
    double wall = m_lastFrame < 0 ? nominal : start - m_lastFrame;
    // A fixed step replaces only what the engine is told; the statistics below keep the measured
    // time.
    double dt = m_options.fixedFrameSeconds > 0 ? m_options.fixedFrameSeconds : wall;
    m_lastFrame = start;
    if (Render* render = m_engine.service<Render>()) {
        render->stats().frameMilliseconds = wall * 1000;
        // This frame's work is still to come, so the figure shown is the previous frame's.
        render->stats().busyMilliseconds = m_lastBusy * 1000;
    }
    m_engine.frame(dt);
    ++m_frames;
    if (m_afterFrame) m_afterFrame();
    // With vsync, presenting waits for the display, which is no work of the frame's.
    if (m_surface.presentWaitsForDisplay() && m_vsyncTrusted) m_lastBusy = m_surface.now() - start;
    ThreadStopwatch presenting;
    m_surface.present();
    if (Render* render = m_engine.service<Render>()) render->stats().present = presenting.lap();
    // The reverse of the test before presenting: here the present does not wait for the display,
    // so its cost counts as work.
    if (!m_surface.presentWaitsForDisplay() || !m_vsyncTrusted)
        m_lastBusy = m_surface.now() - start;
    pace(start);
    return !m_closed && !m_engine.quitRequested();
}

// Sleeps until `period` seconds have passed since the frame began. On a 60 Hz display with working
// vsync, a cap of 30 gives a period of 33.3 ms, so a frame that took 17 ms sleeps 16.3 more; a cap
// of 60 gives 0 and no sleep.
void WindowLoop::pace(double frameStart) {
    if (!m_options.pace) return;
    double display = 1.0 / std::max(m_surface.refreshRate(), 1.0);
    double spent = m_surface.now() - frameStart;
    bool waited = m_surface.presentWaitsForDisplay() && m_vsyncTrusted;
    if (waited) {
        // Some compositors accept a swap interval and then do not wait; after a run of such
        // frames the loop paces itself.
        m_fastPresents = spent < display * 0.5 ? m_fastPresents + 1 : 0;
        // At 60 Hz a frame is fast below 8.3 ms, work included. The 31st in a row ends the trust
        // for the life of the loop, while a single slower frame starts the count again.
        if (m_fastPresents > 30) m_vsyncTrusted = false;
    }
    double period = waited ? 0 : display;
    if (Render* render = m_engine.service<Render>()) {
        int cap = render->settings().frameCap;
        double capped = cap > 0 ? 1.0 / cap : 0;
        // A display that makes presenting wait holds frames to its rate already; sleeping
        // towards a cap at or above that rate would only miss its refreshes.
        period = waited ? (capped > display * 1.01 ? capped : 0) : capped;
    }
    if (spent < period) m_surface.sleep(period - spent);
}

// Acts only when the combined state changes: losing focus and then being minimised pauses once,
// and a window restored without focus stays paused.
void WindowLoop::updatePause() {
    bool paused = !m_focused || m_minimized;
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused) {
        // Keys and fingers held when focus went would otherwise stay held until they are
        // pressed again (a car that keeps accelerating).
        for (const std::string& key : m_heldKeys) m_input.setKey(key, false);
        m_heldKeys.clear();
        for (int id : m_heldPointers) {
            const Input::Pointer* p = m_input.pointer(id);
            // Releases the pointer where it last was, or at the origin when the input has no
            // record of it.
            m_input.pointerUp(id, p ? p->position : Vec2(0, 0));
        }
        m_heldPointers.clear();
        m_engine.log().write("Window: in the background, frames paused");
    } else {
        // Makes the next frame count one refresh instead of the whole time away.
        m_lastFrame = -1;
        m_lastBusy = 0;
        m_engine.log().write("Window: in the foreground, frames resumed");
    }
    if (App* app = m_engine.service<App>()) app->setPausedByFocus(paused);
}

std::string WindowLoop::nextScreenshotPath() {
    std::string dir =
        m_options.screenshotDir.empty() ? defaultScreenshotDir(".") : m_options.screenshotDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = dir + "/screenshot-" + stamp;
    std::string path = base + ".png";
    // A failed lookup counts as "does not exist", so an unreadable folder cannot keep this loop
    // going. Three presses within one second give base.png, base-2.png and base-3.png.
    for (int n = 2; std::filesystem::exists(path, ec) || m_shotNames.count(path); ++n)
        path = base + "-" + std::to_string(n) + ".png";
    // Names of pictures taken in an earlier second cannot come back: only this second's count.
    if (!m_shotNames.empty() && m_shotNames.begin()->rfind(base, 0) != 0) m_shotNames.clear();
    // Added after the clearing, so the set holds names of one second only and its first entry can
    // speak for all.
    m_shotNames.insert(path);
    return path;
}

void WindowLoop::handle(const WindowEvent& e) {
    using T = WindowEvent::Type;
    Render* render = m_engine.service<Render>();
    switch (e.type) {
        case T::Quit:
            m_closed = true;
            m_engine.requestQuit();
            break;
        case T::FocusLost:
            m_focused = false, updatePause();
            break;
        case T::FocusGained:
            m_focused = true, updatePause();
            break;
        case T::Minimized:
            m_minimized = true, updatePause();
            break;
        case T::Restored:
            m_minimized = false, updatePause();
            break;
        case T::Resized:
            break;
        case T::KeyDown:
            // Shortcuts ignore repeats, or holding F11 would flip fullscreen back and forth. The
            // key itself still reaches the input below, shortcut or not.
            if (!e.repeat) {
                if (e.key == "F11" || (e.alt && (e.key == "Return" || e.key == "Keypad Enter"))) {
                    m_surface.setFullscreen(!m_surface.fullscreen());
                } else if (e.key == "F3" && render) {
                    render->settings().showFrameTimes = !render->settings().showFrameTimes;
                } else if (e.key == "F4" && render) {
                    render->settings().showDebugLines = !render->settings().showDebugLines;
                } else if (e.key == "F12" && render) {
                    render->requestScreenshot(nextScreenshotPath());
                }
            }
            m_input.setKey(e.key, true);
            // Remembered so that updatePause() can release it if focus goes before the KeyUp
            // arrives.
            m_heldKeys.insert(e.key);
            break;
        case T::KeyUp:
            m_input.setKey(e.key, false);
            m_heldKeys.erase(e.key);
            break;
        case T::PointerDown:
            m_input.pointerDown(e.pointer, e.position);
            m_heldPointers.insert(e.pointer);
            break;
        case T::PointerMove:
            m_input.pointerMove(e.pointer, e.position);
            break;
        case T::PointerUp:
            m_input.pointerUp(e.pointer, e.position);
            m_heldPointers.erase(e.pointer);
            break;
        case T::ControllerConnected:
            m_input.setControllerConnected(true);
            break;
        case T::ControllerDisconnected:
            m_input.setControllerConnected(false);
            break;
        case T::ControllerAxis:
            m_input.setControllerAxis(e.axis, e.value);
            break;
        case T::ControllerButton:
            m_input.setControllerButton(e.button, e.down);
            break;
        case T::Tilt:
            m_input.setTilt(e.value);
            break;
    }
}

std::string defaultScreenshotDir(const std::string& fallback) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Passing an error code makes a missing folder a plain false instead of an exception.
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir && fs::is_directory(dir, ec))
        return dir;
    const char* home = std::getenv("HOME");
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c) {
        config = c;
    } else if (home) {
        config = std::string(home) + "/.config";
    }
    // A file that does not open yields no lines, and the search moves on to the next choice.
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(dirs, line)) {
        if (line.rfind(key, 0) != 0) continue;
        // With HOME=/home/me, XDG_PICTURES_DIR="$HOME/Images" becomes $HOME/Images once the
        // closing quote is dropped, then /home/me/Images. A folder that does not exist is passed
        // over and reading continues.
        std::string value = line.substr(key.size());
        if (!value.empty() && value.back() == '"') value.pop_back();
        if (value.rfind("$HOME", 0) == 0 && home) value = home + value.substr(5);
        if (fs::is_directory(value, ec)) return value;
    }
    // No folder named for pictures: the usual one in the home folder, where it exists.
    if (home && *home && fs::is_directory(std::string(home) + "/Pictures", ec))
        return std::string(home) + "/Pictures";
    return fallback;
}

}  // namespace engine
