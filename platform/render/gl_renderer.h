#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/render_backend.h"

namespace engine {

class Engine;
class Render;

// Draws the scene with OpenGL 3.3 core, keeping to what OpenGL ES 3.0 can also do: the shown
// camera's view of every mesh renderer with one directional light from the sky's sun or moon,
// a shadow map around the view, fog, the sky, debug lines, then the overlays. It needs the
// window's OpenGL context current on the calling thread for its whole life.
class GlRenderer : public RenderBackend {
  public:
    // `drawableSize` reports the framebuffer's size in pixels, each frame.
    GlRenderer(Engine& engine, Render& render,
               std::function<void(int& width, int& height)> drawableSize);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders and buffers and becomes the render service's backend; the error
    // names the shader that failed. Destroy the renderer while its context is still alive.
    Status init();

    void drawFrame() override;
    bool saveScreenshotPng(const std::string& path) override;
    // The frame drawn last as RGB rows, top row first; false before the first frame.
    bool readFrame(std::vector<std::uint8_t>& rgb, int& width, int& height);
    void overlayRemoved(OverlayDrawer& drawer) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
