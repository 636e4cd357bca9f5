#pragma once

#include <array>

#include "platform/render/frame_stats.h"
#include "platform/render/overlay_drawer.h"

namespace engine::gl {

// The F3 overlay: frame rate, frame and CPU times, draw calls and a graph of recent frames.
// It has an ImGui context of its own so it never disturbs the UI's.
class FrameTimeOverlay : public OverlayDrawer {
public:
    FrameTimeOverlay();
    ~FrameTimeOverlay() override;
    FrameTimeOverlay(const FrameTimeOverlay&) = delete;
    FrameTimeOverlay& operator=(const FrameTimeOverlay&) = delete;

    // Called once per drawn frame, before buildOverlay.
    void record(const FrameStats& stats) { m_stats = stats; }

    ImGuiContext* imguiContext() override { return m_context; }
    ImDrawData* buildOverlay(int width, int height) override;

private:
    ImGuiContext* m_context = nullptr;
    FrameStats m_stats;
    std::array<float, 120> m_history{};  // milliseconds per frame, oldest first
    int m_next = 0;
};

}  // namespace engine::gl
