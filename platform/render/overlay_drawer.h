#pragma once

struct ImDrawData;
struct ImGuiContext;

namespace engine {

// A layer drawn over the 3D scene with Dear ImGui's draw lists: the UI widgets, the toast,
// the ad overlays, the frame-time overlay. Attach one with Render::addOverlay; overlays are
// drawn in the order they were added, after the scene and the debug lines.
//
// Each drawn frame the window renderer, for each overlay:
//   1. makes `imguiContext()` current (and sets up its OpenGL side for that context the
//      first time: the font atlas is uploaded then, so add fonts before the first frame);
//   2. calls `buildOverlay(width, height)`, in which the drawer runs ImGui::NewFrame, records
//      its draw lists and ImGui::Render, and returns ImGui::GetDrawData() (null: nothing);
//   3. draws the returned data, then puts back the context that was current before.
// Headless runs have no renderer: a drawer may still build its frames (layout tests) and
// nothing is drawn. A drawer must be removed (Render::removeOverlay) before its context is
// destroyed.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual ImGuiContext* imguiContext() = 0;
    // `width` × `height`: the framebuffer in pixels, origin top-left.
    virtual ImDrawData* buildOverlay(int width, int height) = 0;
};

}  // namespace engine
