#pragma once

#include <string>

#include "tools/levelgen/json_writer.h"

namespace levelgen::ui {

// Makers for the screen widgets of the generated scenes (the driving screen, the result panel,
// free drive's screen), so every screen has one look.

// Reference pixels of a 1280 × 720 screen, from the top-left, +y down.
struct Rect {
    float anchorX, anchorY;  // the anchor point and the pivot, as fractions of the parent
    float x, y;              // offset from the anchor point
    float width, height;
};

Json rectTransform(const Rect& r);
Json stretched();
// A strip along the left edge of the parent, its full height, `width` across (0: none, for a
// bar whose right anchor is moved to fill it).
Json leftEdge(float width);
Json image(const char* colour, float corner = 0, const char* icon = nullptr, bool catches = true);
Json text(const std::string& value, float size, const char* colour = "#ffffff");
Json panel(const std::string& name, const Rect& r, const char* colour, float corner = 0);
Json label(const std::string& name, const Rect& r, const std::string& value, float size,
           const char* colour = "#ffffff");
// A round on-screen button with an icon: `control` names the driving control it holds (none
// when empty), `operation` the operation of the `type` component on `target` it calls.
Json iconButton(const std::string& name, const Rect& r, const char* icon,
                const std::string& control, const std::string& target, const std::string& type,
                const std::string& operation);
// A rounded button with a caption that calls `operation` of the `type` component on `target`.
Json textButton(const std::string& name, const Rect& r, const std::string& caption,
                const std::string& target, const std::string& type, const std::string& operation,
                const char* colour = "#2d6cdfff");
// The keyboard's and a controller's hold on a panel or dialog: `back` is the object path of the
// button the back key presses (empty where the panel's own component answers the key), `first`
// the widget focused when it comes up (empty: the first in scene order).
Json menuScope(const std::string& back, const std::string& first);
// The pause panel "PauseMenu" (hidden) with its box "Panel": resume, restart and menu, calling
// resumeFunction, restart and Menu of the `type` component on `target`, and a settings button
// that shows the object at `settings`.
Json pauseMenu(const std::string& target, const std::string& type, const std::string& settings);
// The loading overlay: its title, the bar (0 to 100) and the percentage label.
Json loading();

}  // namespace levelgen::ui
