#pragma once

#include <array>

#include "platform/render/frame_stats.h"

namespace engine::gl {

// The F3 panel: frame rate, frame and CPU times, draw calls and a graph of recent frames.
// Built with ImGui in the overlay pass's own context.
//
// It takes the screen's top-left corner, which the driving screen keeps empty for it: a box
// of fixed size in the reference pixels of a 720-high screen, scaled with the window's height
// as the game's screens are, its text scaled to fit the box.
class FrameTimeOverlay {
  public:
    static constexpr float kReferenceHeight = 720;
    static constexpr float kLeft = 16, kTop = 12, kWidth = 300, kHeight = 140;

    // Once per drawn frame, between ImGui's frame begin and end (the frame's display size is
    // the window's).
    void build(const FrameStats& stats);

  private:
    std::array<float, 120> m_history{};  // milliseconds per frame, as recorded
    int m_next = 0;
    int m_recorded = 0;
};

}  // namespace engine::gl
