#pragma once

#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/window/window.h"
#include "platform/window/window_loop.h"

namespace engine {

class App;
class DesktopApp;
class GlRenderer;
class Input;
class Render;

// Everything a windowed run needs, opened in one go for main(): the window, the OpenGL
// renderer attached to `render`, the desktop App (provided to the engine as its App service)
// and the frame loop. Closing it takes them down in the right order and withdraws the App.
class WindowSession {
  public:
    static Result<std::unique_ptr<WindowSession>> open(Engine& engine, Render& render, Input& input,
                                                       const WindowOptions& window = {},
                                                       WindowLoopOptions loop = {});
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    Window& window() { return *m_window; }
    GlRenderer& renderer() { return *m_renderer; }
    DesktopApp& app() { return *m_app; }
    WindowLoop& loop() { return *m_loop; }

    void run() { m_loop->run(); }

  private:
    explicit WindowSession(Render& render);

    Render& m_render;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<GlRenderer> m_renderer;
    std::unique_ptr<DesktopApp> m_app;
    std::optional<Provided<App>> m_providedApp;
    std::unique_ptr<WindowLoop> m_loop;
};

}  // namespace engine
