#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace engine {

class App;
class Engine;
class Input;
class Render;
class WindowSurface;
struct WindowEvent;

struct WindowLoopOptions {
    // Holds frames to the display's rate: vsync when present() waits for it, sleeping when it
    // does not. Off runs frames as fast as they go (benchmarks).
    bool pace = true;
    // More than 0: each frame counts this many seconds of real time whatever the clock says,
    // so a run and its screenshots come out the same every time.
    double fixedFrameSeconds = 0;
    // Where F12 saves its pictures; empty: the user's pictures folder.
    std::string screenshotDir;
};

// Runs the engine in a window on wall-clock time: each turn drains the window's events into
// the input state, runs one engine frame (which draws), and presents it. While the window is
// minimised or has lost focus no frames run and the App is told (audio holds); when focus
// returns the game goes on where it stood, with its time scale untouched and the time away
// not counted. Keys: F11 or Alt+Enter fullscreen, F3 frame times, F4 debug lines, F12 a
// screenshot. App and Render are found as engine services when present.
class WindowLoop {
  public:
    WindowLoop(Engine& engine, WindowSurface& surface, Input& input,
               WindowLoopOptions options = {});

    // Turns until the engine quits or the window is closed.
    void run();
    // One turn; false once the game should end.
    bool turn();

    // Called after the turn's events are handled and before its frame runs; returning false
    // ends the run without that frame.
    void setBeforeFrame(std::function<bool()> beforeFrame) {
        m_beforeFrame = std::move(beforeFrame);
    }
    // Called after each frame is drawn and before it is shown (screenshots of that frame).
    void setAfterFrame(std::function<void()> afterFrame) { m_afterFrame = std::move(afterFrame); }

    // Benchmarks run a game set up with the game's own options as fast as frames go.
    void setPaced(bool paced) { m_options.pace = paced; }

    bool pausedByFocus() const { return m_paused; }
    std::uint64_t framesRun() const { return m_frames; }

  private:
    void handle(const WindowEvent& e);
    void updatePause();
    void pace(double frameStart);
    std::string nextScreenshotPath();

    Engine& m_engine;
    WindowSurface& m_surface;
    Input& m_input;
    WindowLoopOptions m_options;
    std::function<void()> m_afterFrame;
    std::function<bool()> m_beforeFrame;
    std::set<std::string> m_heldKeys;
    std::set<int> m_heldPointers;
    // Names given to F12 pictures not yet written (several presses in one frame): the file
    // appears only at the frame's end, so its absence does not make a name free.
    std::set<std::string> m_shotNames;
    bool m_focused = true;
    bool m_minimized = false;
    bool m_paused = false;
    bool m_closed = false;
    double m_lastFrame = -1;  // surface clock at the previous frame; -1 after a pause
    double m_lastBusy = 0;    // seconds the previous frame worked before pacing
    int m_fastPresents = 0;   // presents that came back well before a display refresh
    bool m_vsyncTrusted = true;
    std::uint64_t m_frames = 0;
};

// The user's pictures folder (XDG_PICTURES_DIR, or the one named in user-dirs.dirs, or
// ~/Pictures) when it exists, else `fallback`.
std::string defaultScreenshotDir(const std::string& fallback);

}  // namespace engine
