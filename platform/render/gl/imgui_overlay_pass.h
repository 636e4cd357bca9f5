#pragma once

#include <vector>

struct ImGuiContext;

namespace engine {
class OverlayDrawer;
}

namespace engine::gl {

// Draws overlays' ImGui draw data with ImGui's OpenGL 3 backend, which keeps its objects per
// ImGui context: each overlay's context is set up on first use and shut down when the overlay
// goes.
class ImGuiOverlayPass {
public:
    ImGuiOverlayPass() = default;
    ~ImGuiOverlayPass();
    ImGuiOverlayPass(const ImGuiOverlayPass&) = delete;
    ImGuiOverlayPass& operator=(const ImGuiOverlayPass&) = delete;

    void draw(OverlayDrawer& drawer, int width, int height);
    void forget(OverlayDrawer& drawer);

private:
    struct Entry {
        OverlayDrawer* drawer;
        ImGuiContext* context;
    };
    std::vector<Entry> m_entries;
};

}  // namespace engine::gl
