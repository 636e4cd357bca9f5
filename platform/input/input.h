#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// The input state of the current frame, fed by the window's events (or by scenario commands
// headless) and read by the game. Keys are named as SDL names them ("Up", "W", "Space",
// "Escape" — the device's back key). Pointers are fingers: the mouse acts as finger 0.
class Input {
  public:
    struct Pointer {
        int id = 0;
        Vec2 position{0, 0};  // window pixels, origin top-left
        bool down = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };

    enum class Axis { LeftX, LeftY, TriggerLeft, TriggerRight, Count };
    enum class Button {
        South,
        East,  // also the device's back key: it holds "Escape" while down
        West,
        North,
        Back,
        Start,
        LeftShoulder,
        RightShoulder,
        DPadUp,
        DPadDown,
        DPadLeft,
        DPadRight,
        Count
    };

    // Called by the loop before the frame's events: clears this-frame edges and movement.
    void beginFrame();

    void setKey(std::string_view name, bool down);
    bool keyHeld(std::string_view name) const;
    bool keyPressed(std::string_view name) const;   // went down this frame
    bool keyReleased(std::string_view name) const;  // went up this frame
    // A press that one reader has answered: keyPressed reads false for the rest of the frame
    // and keyHeld until the key is let go, so a reader that acts while the key is held (the
    // main menu's back key) does not undo the answer (reopen the dialog Escape just closed).
    void takePress(std::string_view name);

    void pointerDown(int id, Vec2 position);
    void pointerMove(int id, Vec2 position);
    void pointerUp(int id, Vec2 position);
    const std::vector<Pointer>& pointers() const { return m_pointers; }
    const Pointer* pointer(int id) const;
    // "Mouse X" and "Mouse Y": the primary pointer's movement this frame, in pixels (y up).
    float axis(std::string_view name) const;

    void setControllerConnected(bool connected) { m_controller = connected; }
    bool controllerConnected() const { return m_controller; }
    void setControllerAxis(Axis axis, float value);  // sticks -1..1, triggers 0..1
    float controllerAxis(Axis axis) const { return m_axes[static_cast<int>(axis)]; }
    void setControllerButton(Button button, bool down);
    bool controllerButton(Button button) const { return m_buttons[static_cast<int>(button)]; }

    // The device's tilt as steering, -1 (full left) to 1 (full right), where the device reports
    // its orientation (a phone's browser); a desktop never sets it, and then tilt steering is
    // not offered.
    void setTilt(float steer);
    bool tiltAvailable() const { return m_tiltAvailable; }
    float tilt() const { return m_tilt; }
    // The player steers by tilting: the drive input adds the tilt to the steering.
    void setTiltSteering(bool on) { m_tiltSteering = on; }
    bool tiltSteering() const { return m_tiltSteering && m_tiltAvailable; }

    // Held states of on-screen controls ("steer left", "accelerate", ...), set by the widgets
    // while a finger holds them.
    void setVirtualHeld(std::string_view control, bool held);
    bool virtualHeld(std::string_view control) const;

  private:
    struct KeyState {
        bool down = false;
        bool pressed = false;
        bool released = false;
        bool answered = false;  // by takePress, until let go
    };
    std::unordered_map<std::string, KeyState> m_keys;
    std::vector<Pointer> m_pointers;
    Vec2 m_mouseDelta{0, 0};
    bool m_controller = false;
    std::array<float, static_cast<int>(Axis::Count)> m_axes{};
    std::array<bool, static_cast<int>(Button::Count)> m_buttons{};
    std::unordered_map<std::string, bool> m_virtual;
    bool m_tiltAvailable = false;
    bool m_tiltSteering = false;
    float m_tilt = 0;
};

}  // namespace engine
