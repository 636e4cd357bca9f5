#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// A panel drawn above every widget: full-screen ones (ad screens, dialogs) take every pointer
// while they are up; boxes (banners) take only the pointers that land on them.
using OverlayId = std::uint32_t;  // 0 is no overlay

struct OverlayButton {
    std::string label;
    std::function<void()> onClick;  // runs on the main thread, during the frame's input step
    bool visible = true;
    // In the panel's top-right corner (a close button) instead of the row along the bottom; an
    // empty label shows a cross.
    bool corner = false;
};

// Where a box overlay sits, as ad banners are placed.
enum class OverlayAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct OverlayContent {
    std::string title;
    std::string text;
    std::vector<OverlayButton> buttons;
    bool fullScreen = true;
    OverlayAnchor anchor = OverlayAnchor::Center;  // boxes only
    Vec2 size{320, 50};                            // boxes only, reference pixels
    Color background{0.06f, 0.07f, 0.09f, 0.96f};
    Color textColor{1, 1, 1, 1};
    Color buttonColor{0.2f, 0.55f, 0.95f, 1};
};

}  // namespace engine
