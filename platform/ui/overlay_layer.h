#pragma once

#include <optional>
#include <vector>

#include "platform/ui/overlay.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/ui_layout.h"

namespace engine {

class UiPainter;

// The overlays on screen, in the order they were shown (the last on top).
class OverlayLayer {
  public:
    struct Placed {
        OverlayId id = 0;
        bool fullScreen = true;
        ScreenRect panel, title, text;
        std::vector<ScreenRect> buttons;  // one per button of the content; empty when hidden
    };

    OverlayId show(OverlayContent content);
    void close(OverlayId id);
    OverlayContent* find(OverlayId id);
    bool empty() const { return m_entries.empty(); }
    std::vector<OverlayId> shown() const;

    std::vector<Placed> place(const CanvasSize& canvas) const;
    void paint(UiPainter& p, const CanvasSize& canvas) const;

    // The look of a button a finger is holding.
    void setHeld(OverlayId id, int button);

  private:
    struct Entry {
        OverlayId id;
        OverlayContent content;
        int held = -1;
    };
    Placed placeOne(const Entry& e, const CanvasSize& canvas) const;

    std::vector<Entry> m_entries;
    OverlayId m_next = 1;
};

}  // namespace engine
