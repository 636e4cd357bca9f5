#pragma once

#include <string>

namespace engine {

class OverlayDrawer;

// What draws the frames of a window (the OpenGL renderer). Headless runs have none.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Draws the scene as it stands at the end of the frame, into the back buffer.
    virtual void drawFrame() = 0;
    // Writes the frame drawn last (before it is presented) as a PNG.
    virtual bool saveScreenshotPng(const std::string& path) = 0;
    // The drawer is going away: release what was made for it.
    virtual void overlayRemoved(OverlayDrawer& /*drawer*/) {}
};

}  // namespace engine
