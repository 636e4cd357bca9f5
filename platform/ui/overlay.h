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
    // Rows count up from the bottom one (0); a dialog with many buttons stacks them.
    int row = 0;
    float width = 1;  // times the standard button width
};

// What an overlay is, which fixes what it covers: banners sit under full-screen ads, and
// dialogs over both, whatever order they were shown in.
enum class OverlayLayerKind { Banner = 0, FullScreenAd = 1, Dialog = 2 };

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
    OverlayLayerKind layer = OverlayLayerKind::Dialog;
};

}  // namespace engine
