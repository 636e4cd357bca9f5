#pragma once

#include <algorithm>

#include "platform/core/math.h"

namespace engine {

// An axis-aligned box in window pixels, origin at the top-left, +y down.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    Vec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Half-open, so two touching widgets never both contain a point on their shared edge.
    bool contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    ScreenRect intersect(const ScreenRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
