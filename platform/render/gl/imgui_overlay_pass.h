#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <vector>

#include "platform/render/overlay_drawer.h"

struct ImGuiContext;

namespace engine::gl {

// Draws ImGui draw data with ImGui's OpenGL 3 backend. The backend keeps its objects in an
// ImGui context, so the pass has one of its own: overlays' draw data (built in their own
// contexts) is drawn through it, and the renderer's own panels (the frame-time overlay) are
// built in it.
class ImGuiOverlayPass {
  public:
    ImGuiOverlayPass();
    ~ImGuiOverlayPass();
    ImGuiOverlayPass(const ImGuiOverlayPass&) = delete;
    ImGuiOverlayPass& operator=(const ImGuiOverlayPass&) = delete;

    // Needs the OpenGL context current.
    bool init();
    // Once per drawn frame, before any draw.
    void beginFrame();
    void draw(OverlayDrawer& drawer, int width, int height);
    // Builds and draws a panel in the pass's own context; `build` runs between ImGui's frame
    // begin and end.
    void drawOwn(const std::function<void()>& build, int width, int height, float deltaSeconds);
    void forget(OverlayDrawer& drawer);

  private:
    struct Atlas {
        OverlayDrawer* drawer;
        const unsigned char* pixels;
        int width, height;
        GLuint texture;
    };
    ImGuiContext* m_context = nullptr;
    bool m_initialised = false;
    std::vector<Atlas> m_atlases;
};

}  // namespace engine::gl
