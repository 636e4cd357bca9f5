#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/core/log.h"
#include "platform/input/device_tilt.h"
#include "platform/window/allocator_tuning.h"
#include "platform/window/sdl_event_translator.h"
#include "platform/window/window_manager_check.h"

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
// The page draws what a frame left on the canvas only when the game hands control back to the
// browser; waiting for its next animation frame does that, and paces frames to the display.
EM_ASYNC_JS(void, waitForAnimationFrame, (),
            { await new Promise(function(resolve) { requestAnimationFrame(resolve); }); });

// The angle the page's picture is turned by on the device: 90 on one side, 270 (or -90 where
// only the older property tells) on the other.
// The formatter would split JavaScript's operators.
// clang-format off
EM_JS(int, screenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle == 'number')
        return screen.orientation.angle;
    return typeof window.orientation == 'number' ? window.orientation : 0;
});
// clang-format on
#endif

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlEventTranslator translator;
    bool vsync = false;
    double refresh = 60;
    bool fullscreen = false;
    bool fullscreenByHand = false;  // the window was made to cover the screen itself
    SDL_Rect windowed{0, 0, 0, 0};  // window position and size to go back to from fullscreen

#ifdef __EMSCRIPTEN__
    // The device's latest lean, not yet handed to the loop: the browser reports it between
    // frames, the loop reads it with the other events.
    bool tiltPending = false;
    float beta = 0, gamma = 0;

    static EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* self) {
        // A browser without a sensor may report one event with no angles at all: no tilt.
        if (e->alpha == 0 && e->beta == 0 && e->gamma == 0) return EM_FALSE;
        auto* impl = static_cast<Impl*>(self);
        impl->beta = static_cast<float>(e->beta);
        impl->gamma = static_cast<float>(e->gamma);
        impl->tiltPending = true;
        return EM_FALSE;
    }

    bool nextTilt(WindowEvent& out) {
        if (!tiltPending) return false;
        tiltPending = false;
        out = WindowEvent{};
        out.type = WindowEvent::Type::Tilt;
        out.value = tiltSteering(beta, gamma, static_cast<float>(screenAngle()));
        return true;
    }
#endif

    ~Impl() {
#ifdef __EMSCRIPTEN__
        emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
#endif
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
    }

    void updateSizes() {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        translator.setSizes(w, h, dw, dh);
    }

    // Software OpenGL on X takes a new window size for its buffers at the next swap, so the
    // first frame drawn at the new size would be cut to the old one: an empty frame goes first.
    void settleBuffers() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }

    bool next(SDL_Event& e, WindowEvent& out) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updateSizes();
            settleBuffers();
        }
        return translator.translate(e, out);
    }

    void enterFullscreen() {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        SDL_Rect screen;
        fullscreenByHand = !windowManagerRunning(window) &&
                           SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) == 0;
        if (fullscreenByHand) {
            // Nothing would carry SDL's request out; the window covers the screen itself.
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, screen.x, screen.y);
            SDL_SetWindowSize(window, screen.w, screen.h);
        } else if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return;
        }
        fullscreen = true;
    }

    void leaveFullscreen() {
        if (!fullscreenByHand && SDL_SetWindowFullscreen(window, 0) != 0) return;
        if (fullscreenByHand) SDL_SetWindowBordered(window, SDL_TRUE);
        // Put back by hand in both cases: without a window manager nothing else does.
        if (windowed.w > 0 && windowed.h > 0) {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
        }
        fullscreen = fullscreenByHand = false;
    }
};

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Window::~Window() = default;

Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options, Log& log) {
    using R = Result<std::unique_ptr<Window>>;
    tuneAllocatorForSoftwareGl();
    if (SDL_InitSubSystem(kSubsystems) != 0)
        return R::failure(std::string("Window: SDL: ") + SDL_GetError());
    auto impl = std::make_unique<Impl>();
#ifdef ENGINE_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A window larger than the screen would show only part of each frame: it opens at the
    // largest size that fits, in the shape asked for (in the browser the page sizes the canvas).
    int width = options.width, height = options.height;
#ifndef __EMSCRIPTEN__
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        double k =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * k));
        height = std::max(1, static_cast<int>(height * k));
    }
#endif
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!impl->window)
        return R::failure(std::string("Window: SDL_CreateWindow: ") + SDL_GetError());
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context)
        return R::failure(std::string("Window: OpenGL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(impl->window, impl->context);
    impl->fullscreen = options.fullscreen;
    impl->windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    impl->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(impl->window), &mode) == 0 &&
        mode.refresh_rate > 0) {
        impl->refresh = mode.refresh_rate;
    }
    // SDL keeps the screen awake by default; the game asks for that itself when it wants it.
    SDL_EnableScreenSaver();
    impl->updateSizes();
#ifdef __EMSCRIPTEN__
    emscripten_set_deviceorientation_callback(impl.get(), EM_FALSE, &Impl::onOrientation);
#endif
    auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
    log.write("Window: " + window->glDescription() +
              (window->m_impl->vsync ? ", vsync" : ", no vsync"));
    return window;
}

bool Window::pollEvent(WindowEvent& out) {
#ifdef __EMSCRIPTEN__
    if (m_impl->nextTilt(out)) return true;
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (m_impl->next(e, out)) return true;
    }
    return false;
}

bool Window::waitEvent(WindowEvent& out, double seconds) {
    Uint64 start = SDL_GetTicks64();
    auto budget = static_cast<Uint64>(seconds * 1000);
    SDL_Event e;
    for (;;) {
        Uint64 spent = SDL_GetTicks64() - start;
        if (spent >= budget) return false;
        if (!SDL_WaitEventTimeout(&e, static_cast<int>(budget - spent))) return false;
        if (m_impl->next(e, out)) return true;
    }
}

void Window::sleep(double seconds) {
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

void Window::present() {
    SDL_GL_SwapWindow(m_impl->window);
#ifdef __EMSCRIPTEN__
    waitForAnimationFrame();
#endif
}

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_impl->window, &width, &height);
}

void Window::setFullscreen(bool fullscreen) {
    if (fullscreen == m_impl->fullscreen) return;
    if (fullscreen) {
        m_impl->enterFullscreen();
    } else {
        m_impl->leaveFullscreen();
    }
    m_impl->updateSizes();
    m_impl->settleBuffers();
}

bool Window::fullscreen() const { return m_impl->fullscreen; }

double Window::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool Window::presentWaitsForDisplay() const {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return m_impl->vsync;
#endif
}

void Window::setVsync(bool on) { m_impl->vsync = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on; }

double Window::refreshRate() const { return m_impl->refresh; }

std::string Window::glDescription() const {
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace engine
