#pragma once

#include "platform/app/app.h"

namespace engine {

class WindowSurface;

// The App of the desktop window: its drawable size, the system's screensaver as the sleep
// time-out, links opened with the desktop's browser.
class DesktopApp : public App {
  public:
    DesktopApp(Engine& engine, WindowSurface& window) : App(engine), m_window(window) {}

    int screenWidth() const override;
    int screenHeight() const override;

  protected:
    void applySleepTimeout(SleepTimeout timeout) override;
    bool openInSystem(const std::string& url) override;

  private:
    WindowSurface& m_window;
};

}  // namespace engine
