#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/overlay_drawer.h"
#include "platform/window/virtual_display.h"
#include "platform/window/window_session.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/paint_overlay.h"
#include "tests/support/screen_mixins.h"

namespace engine {
namespace {

// Fills a square in the bottom-right corner of whatever size the renderer draws at, as the
// game's screen layer places its widgets: the corner shows only when the frame is laid out
// and drawn at the window's size.
class CornerMark : public test::PaintOverlay {
  public:
    static constexpr int kSide = 24;

  protected:
    void paint(int width, int height) override {
        ImVec2 far(static_cast<float>(width), static_cast<float>(height));
        ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(far.x - kSide, far.y - kSide), far,
                                                      IM_COL32(255, 0, 0, 255));
    }
};

// A window of its own on a private 1280×720 Xvfb with software OpenGL; skipped with the reason
// where no X server can be started.
class WindowSize : public test::EngineFixture<test::Rendering> {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        display() = VirtualDisplay::start(1280, 720, &error);
        if (!display()) reason() = error;
    }
    static void TearDownTestSuite() { display().reset(); }
    static std::unique_ptr<VirtualDisplay>& display() {
        static std::unique_ptr<VirtualDisplay> d;
        return d;
    }
    static std::string& reason() {
        static std::string r;
        return r;
    }

    void SetUp() override {
        if (!display()) GTEST_SKIP() << "no X server for a window: " << reason();
    }
    void TearDown() override {
        if (session) render->removeOverlay(mark);
        session.reset();
        EngineFixture::TearDown();
    }

    void open(int width, int height) {
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        WindowLoopOptions loop;
        loop.pace = false;
        auto s = WindowSession::open(*engine, *render, input, options, loop);
        ASSERT_TRUE(s) << s.error();
        session = std::move(*s);
        render->addOverlay(mark);
        // Read before the frame is shown, while the back buffer still holds it.
        session->loop().setAfterFrame([this] {
            last = {};
            EXPECT_TRUE(session->renderer().readFrame(rgb, last.width, last.height));
        });
    }

    void pressF11() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }

    struct Frame {
        int width = 0, height = 0;
        bool cornerMarked = false;
    };
    // The next frame as read back.
    Frame frame() {
        session->loop().turn();
        Frame f = last;
        if (f.width <= CornerMark::kSide || f.height <= CornerMark::kSide) return f;
        // The pixel half the mark in from the bottom-right corner.
        int x = f.width - CornerMark::kSide / 2, y = f.height - CornerMark::kSide / 2;
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * f.width + x) * 3];
        f.cornerMarked = p[0] > 200 && p[1] < 40 && p[2] < 40;
        return f;
    }

    Input input;
    CornerMark mark;
    std::vector<std::uint8_t> rgb;  // the last frame drawn, rows from the top
    Frame last;
    std::unique_ptr<WindowSession> session;
};

// Each F11 or resize changes the size of the frame drawn on the next turn: the whole screen,
// then the window's own size again (without a window manager the window used to stay as large
// as the screen while the frame was drawn at the old size), with the overlays laid out to each
// size.
TEST_F(WindowSize, F11AndResizesDrawTheFrameAtTheWindowsSizeAtOnce) {
    open(800, 600);
    struct Step {
        const char* name;
        bool press;       // F11
        int resizeTo[2];  // window pixels, or none
        int width, height;
    };
    const Step steps[] = {
        {"opened", false, {}, 800, 600},
        {"fullscreen", true, {}, 1280, 720},
        {"back to the window", true, {}, 800, 600},
        {"fullscreen again", true, {}, 1280, 720},
        {"and back again", true, {}, 800, 600},
        {"resized as by dragging its edge", false, {1000, 700}, 1000, 700},
        {"fullscreen from there", true, {}, 1280, 720},
        {"back to the new size", true, {}, 1000, 700},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.press) pressF11();
        if (s.resizeTo[0] > 0)
            SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), s.resizeTo[0], s.resizeTo[1]);
        Frame f = frame();
        EXPECT_EQ(f.width, s.width);
        EXPECT_EQ(f.height, s.height);
        EXPECT_TRUE(f.cornerMarked) << "the corner of the frame shows the overlay's mark";
    }
}

// A window asked larger than the screen opens at the largest size of that shape that fits, so
// no part of a frame is drawn off the screen.
TEST_F(WindowSize, AWindowLargerThanTheScreenOpensToFitIt) {
    open(2560, 1440);
    Frame f = frame();
    EXPECT_EQ(f.width, 1280);
    EXPECT_EQ(f.height, 720);
    EXPECT_TRUE(f.cornerMarked);
}

}  // namespace
}  // namespace engine
