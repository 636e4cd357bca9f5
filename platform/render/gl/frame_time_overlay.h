#pragma once

#include <array>

#include "platform/render/frame_stats.h"

namespace engine::gl {

// The F3 panel: frame rate, frame and CPU times, draw calls and a graph of recent frames.
// Built with ImGui in the overlay pass's own context.
class FrameTimeOverlay {
  public:
    // Once per drawn frame, between ImGui's frame begin and end.
    void build(const FrameStats& stats);

  private:
    std::array<float, 120> m_history{};  // milliseconds per frame, as recorded
    int m_next = 0;
    int m_recorded = 0;
};

}  // namespace engine::gl
