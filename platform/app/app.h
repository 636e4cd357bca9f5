#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

enum class ScreenOrientation {
    LandscapeLeft,
    LandscapeRight,
    Portrait,
    PortraitUpsideDown,
    AutoRotation
};

// How long an untouched screen stays lit: the device's own setting, or for as long as the game
// runs (a level is played without touching the screen for long stretches).
enum class SleepTimeout { SystemSetting, NeverSleep };

// The application's place on the device, for game code: screen size and orientation, the
// sleep time-out, links opened in the system browser, quitting. Reached through
// `engine.service<App>()`. The window build and the headless build each provide one.
class App {
  public:
    explicit App(Engine& engine) : m_engine(engine) {}
    virtual ~App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The drawable size in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Recorded; a desktop window stays landscape whatever is asked.
    void requestOrientation(ScreenOrientation orientation) { m_requestedOrientation = orientation; }
    ScreenOrientation requestedOrientation() const { return m_requestedOrientation; }
    virtual ScreenOrientation orientation() const { return ScreenOrientation::LandscapeLeft; }

    void setSleepTimeout(SleepTimeout timeout);
    SleepTimeout sleepTimeout() const { return m_sleepTimeout; }

    // Opens an http or https link in the system browser. Any other link is refused with a log
    // line; returns whether the link was handed to the system.
    bool openURL(std::string_view url);

    // Ends the game after the current frame.
    void quit();

    // True while the window is minimised or has lost focus: the loop runs no frames and audio
    // should hold. Listeners hear every change (true on pause, false on return), in the order
    // they were added.
    bool pausedByFocus() const { return m_pausedByFocus; }
    int addFocusListener(std::function<void(bool paused)> listener);
    void removeFocusListener(int id);
    // Called by the window loop.
    void setPausedByFocus(bool paused);

  protected:
    Engine& engine() const { return m_engine; }
    virtual void applySleepTimeout(SleepTimeout /*timeout*/) {}
    // The link passed the filter; false when the system could not open it.
    virtual bool openInSystem(const std::string& url) = 0;

  private:
    Engine& m_engine;
    ScreenOrientation m_requestedOrientation = ScreenOrientation::LandscapeLeft;
    SleepTimeout m_sleepTimeout = SleepTimeout::SystemSetting;
    bool m_pausedByFocus = false;
    int m_nextListener = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> m_focusListeners;
};

}  // namespace engine
