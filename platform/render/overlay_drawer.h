#pragma once

#include <cstdint>

struct ImDrawData;

namespace engine {

// A layer drawn over the 3D scene from Dear ImGui draw data: the UI widgets, the toast, the
// ad overlays. Attach one with Render::addOverlay; overlays are drawn in the order they were
// added, after the scene and the debug lines, and before the frame-time overlay.
//
// The drawer builds its draw lists in its own ImGui context; the renderer only draws them.
// Each drawn frame the window renderer, for each overlay:
//   1. uploads fontAtlas() as an RGBA texture the first time (and again whenever the atlas
//      pointer or size changes) and hands its id to setFontTexture(); the drawer sets it as
//      its atlas' texture id so the draw commands name it;
//   2. calls overlayDrawData(width, height) and draws what it returns (null: nothing), with
//      the draw data's own display size and clip rectangles.
// Headless runs have no renderer and never call it. Remove the drawer (Render::removeOverlay)
// before it goes away.
class OverlayDrawer {
  public:
    struct FontAtlas {
        const unsigned char* rgba = nullptr;  // width × height × 4 bytes
        int width = 0;
        int height = 0;
    };

    virtual ~OverlayDrawer() = default;
    virtual FontAtlas fontAtlas() = 0;
    virtual void setFontTexture(std::uintptr_t textureId) = 0;
    // `width` × `height`: the framebuffer in pixels, origin top-left.
    virtual const ImDrawData* overlayDrawData(int width, int height) = 0;
};

}  // namespace engine
