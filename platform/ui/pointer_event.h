#pragma once

#include "platform/core/math.h"

namespace engine {

// What a widget learns about the finger that reached it. Window pixels, origin top-left.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 delta{0, 0};  // movement since the last event of this finger
};

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

}  // namespace engine
