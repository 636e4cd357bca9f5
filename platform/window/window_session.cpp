#include "platform/window/window_session.h"

#include "platform/core/engine.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render.h"
#include "platform/window/desktop_app.h"

namespace engine {

WindowSession::WindowSession(Render& render) : m_render(render) {}

WindowSession::~WindowSession() {
    m_providedApp.reset();
    m_loop.reset();
    m_app.reset();
    if (m_render.backend() == m_renderer.get()) m_render.attachBackend(nullptr);
    m_renderer.reset();  // while the window's OpenGL context still lives
    m_window.reset();
}

Result<std::unique_ptr<WindowSession>> WindowSession::open(Engine& engine, Render& render,
                                                           Input& input,
                                                           const WindowOptions& windowOptions,
                                                           WindowLoopOptions loopOptions) {
    using R = Result<std::unique_ptr<WindowSession>>;
    std::unique_ptr<WindowSession> s(new WindowSession(render));
    Result<std::unique_ptr<Window>> window = Window::open(windowOptions, engine.log());
    if (!window) return R::failure(window.error());
    s->m_window = std::move(window.value());
    Window* w = s->m_window.get();
    s->m_renderer = std::make_unique<GlRenderer>(
        engine, render, [w](int& width, int& height) { w->drawableSize(width, height); });
    if (Status st = s->m_renderer->init(); !st) return R::failure("Renderer: " + st.error());
    // Runs on fixed frames are meant to come out the same every time, whatever the machine.
    // On a software rasteriser the stretch back to the window's size costs more than drawing
    // fewer pixels saves.
    render.settings().dynamicResolution = windowOptions.dynamicResolution &&
                                          loopOptions.fixedFrameSeconds <= 0 &&
                                          !render.settings().softwareRasteriser;
    s->m_app = std::make_unique<DesktopApp>(engine, *w);
    s->m_providedApp.emplace(engine, s->m_app.get());
    s->m_loop = std::make_unique<WindowLoop>(engine, *w, input, std::move(loopOptions));
    return s;
}

}  // namespace engine
