#pragma once

#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/window/window_surface.h"

namespace engine {

class Log;

struct WindowOptions {
    std::string title = "Stunt Drive";
    int width = 1280;  // landscape by default
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // The renderer lowers the scene's resolution while frames run late (see RenderSettings);
    // runs on fixed frames never do.
    bool dynamicResolution = true;
};

// The game's desktop window: an SDL window with an OpenGL 3.3 core context (current on the
// thread that opened it), resizable, with SDL's events turned into WindowEvents.
class Window : public WindowSurface {
  public:
    // Fails with SDL's reason when there is no display or no suitable OpenGL.
    static Result<std::unique_ptr<Window>> open(const WindowOptions& options, Log& log);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool pollEvent(WindowEvent& out) override;
    bool waitEvent(WindowEvent& out, double seconds) override;
    void sleep(double seconds) override;
    void present() override;
    void drawableSize(int& width, int& height) const override;
    void setFullscreen(bool fullscreen) override;
    bool fullscreen() const override;
    double now() const override;
    bool presentWaitsForDisplay() const override;
    double refreshRate() const override;

    // Turns waiting for the display on or off after opening (benchmarks of the game's own set-up).
    void setVsync(bool on);

    // The OpenGL renderer and version strings, for the log.
    std::string glDescription() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
