#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace engine {

// What the window reports, in our own terms, so the loop can be driven without SDL.
struct WindowEvent {
    enum class Type {
        Quit,       // the close button, or the system asks the game to end
        FocusLost,  // also: the app went to the background (phones)
        FocusGained,
        Minimized,  // also: hidden
        Restored,   // shown again (not minimised), whether or not it has focus
        Resized,
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        ControllerConnected,
        ControllerDisconnected,
        ControllerAxis,
        ControllerButton,
        Tilt,  // the device's lean as steering, in `value` (-1 full left to 1 full right)
    };

    Type type = Type::Quit;
    std::string key;      // KeyDown, KeyUp: the key's SDL name ("Up", "W", "Escape")
    bool repeat = false;  // KeyDown held long enough to repeat
    bool alt = false;     // KeyDown with an Alt key held
    int pointer = 0;      // 0 the mouse, 1 and up the fingers on the screen
    Vec2 position{0, 0};  // pointer events: pixels of the drawable, origin top-left
    Input::Axis axis = Input::Axis::LeftX;
    Input::Button button = Input::Button::South;
    float value = 0;    // ControllerAxis: sticks -1..1 (up and right positive), triggers 0..1; Tilt
    bool down = false;  // ControllerButton
    int width = 0, height = 0;  // Resized: the drawable in pixels
};

}  // namespace engine
