#pragma once

// The OpenGL render tests: one window per test process on a private Xvfb with software
// OpenGL (or the current display when RENDER_TESTS_USE_DISPLAY is set), a fresh engine and
// renderer per test, and pixel reads of the frame drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/mesh/mesh_components.h"
#include "platform/render/gl_renderer.h"
#include "platform/window/virtual_display.h"
#include "platform/window/window.h"
#include "tests/platform/render/render_scene.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace engine::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int distance(const Rgb& o) const {
        return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
    }
    int sum() const { return r + g + b; }
    bool operator==(const Rgb&) const = default;
    static Rgb of(const Color& c) {
        return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f)};
    }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // The per-channel median of a box of pixels: stars and edges do not move it.
    Rgb median(int x0, int y0, int x1, int y1) const {
        std::vector<int> c[3];
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Rgb p = at(x, y);
                c[0].push_back(p.r), c[1].push_back(p.g), c[2].push_back(p.b);
            }
        }
        int m[3];
        for (int i = 0; i < 3; ++i) {
            std::nth_element(c[i].begin(), c[i].begin() + c[i].size() / 2, c[i].end());
            m[i] = c[i][c[i].size() / 2];
        }
        return {m[0], m[1], m[2]};
    }
};

class GlRenderTest : public EngineFixture<Rendering> {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    GlRenderTest() : EngineFixture(TEST_CONTENT_DIR) { registerMeshComponents(registry); }

    static void SetUpTestSuite() {
        static std::unique_ptr<VirtualDisplay> display;
        static Log windowLog;
        if (window()) return;
        windowLog.setEchoToStderr(false);
        if (!std::getenv("RENDER_TESTS_USE_DISPLAY")) {
            std::string error;
            display = VirtualDisplay::start(1024, 768, &error);
            if (!display) {
                openError() = error;
                return;
            }
        }
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        auto w = Window::open(options, windowLog);
        if (!w) {
            openError() = w.error();
            return;
        }
        window() = std::move(w.value());
    }

    static std::unique_ptr<Window>& window() {
        static std::unique_ptr<Window> w;
        return w;
    }
    static std::string& openError() {
        static std::string e;
        return e;
    }

    void SetUp() override {
        ASSERT_TRUE(window()) << openError();
        renderer = std::make_unique<GlRenderer>(
            *engine, *render, [](int& w, int& h) { window()->drawableSize(w, h); });
        Status s = renderer->init();
        ASSERT_TRUE(s.ok()) << s.error();
    }

    // The scene goes first, then the OpenGL side, while the window's context is there.
    void TearDown() override {
        engine->destroyScene();
        renderer.reset();
        EngineFixture::TearDown();
    }

    // Runs `frames` frames (each draws) and reads back the last.
    Image draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->frame(1.0 / 60);
        Image image;
        EXPECT_TRUE(renderer->readFrame(image.rgb, image.width, image.height));
        return image;
    }

    // Where a world point lands in the frame, in pixels from the top-left.
    static Vec2 pixelOf(const Camera& camera, Vec3 world) {
        Vec4 clip = camera.projection(static_cast<float>(kWidth) / kHeight) * camera.view() *
                    Vec4(world, 1);
        Vec2 ndc = Vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
    }

    std::unique_ptr<GlRenderer> renderer;
};

}  // namespace engine::test
