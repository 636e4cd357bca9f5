/*
 * Turns key, pointer, controller and tilt events into state that is read by name or id. Events set
 * both a lasting state and one-frame marks; beginFrame() clears the marks, so it has to run before
 * a frame's events, not after them.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace engine {

void Input::beginFrame() {
    for (auto& [name, k] : m_keys) {
        k.pressed = false;
        k.released = false;
    }
    // A lifted pointer stays listed until here, so that its release can be read during the frame
    // it happened in.
    std::erase_if(m_pointers, [](const Pointer& p) { return !p.down; });
    for (auto& p : m_pointers) {
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
    }
    m_mouseDelta = {0, 0};
}

void Input::setKey(std::string_view name, bool down) {
    KeyState& k = m_keys[std::string(name)];
    // A repeated report of the same state makes no new edge, so key repeat does not count as
    // further presses.
    if (k.down == down) return;
    k.down = down;
    (down ? k.pressed : k.released) = true;
    // Letting go ends the effect of takePress(), so the next press reads as held again.
    if (!down) k.answered = false;
}

void Input::takePress(std::string_view name) {
    auto it = m_keys.find(std::string(name));
    if (it == m_keys.end()) return;
    it->second.pressed = false;
    // Copies `down` instead of setting true: if the key is already up again, no release would
    // follow to clear the mark, and keyHeld() would miss the next press.
    it->second.answered = it->second.down;
}

bool Input::keyHeld(std::string_view name) const {
    auto it = m_keys.find(std::string(name));
    return it != m_keys.end() && it->second.down && !it->second.answered;
}

bool Input::keyPressed(std::string_view name) const {
    auto it = m_keys.find(std::string(name));
    return it != m_keys.end() && it->second.pressed;
}

bool Input::keyReleased(std::string_view name) const {
    auto it = m_keys.find(std::string(name));
    return it != m_keys.end() && it->second.released;
}

const Input::Pointer* Input::pointer(int id) const {
    for (const auto& p : m_pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void Input::pointerDown(int id, Vec2 position) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(),
                           [&](const Pointer& p) { return p.id == id; });
    if (it == m_pointers.end()) {
        m_pointers.push_back(Pointer{id, position, true, true, false});
        return;
    }
    // Reuses the entry of a hovering mouse, or of a pointer lifted earlier in this frame, so an id
    // is listed once.
    it->position = position;
    it->down = true;
    it->pressedThisFrame = true;
}

void Input::pointerMove(int id, Vec2 position) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(),
                           [&](const Pointer& p) { return p.id == id; });
    if (it == m_pointers.end()) {
        // A hovering mouse: known position, not down.
        m_pointers.push_back(Pointer{id, position, false, false, false});
        return;
    }
    if (id == 0 || it == m_pointers.begin())
        m_mouseDelta += Vec2(position.x - it->position.x, it->position.y - position.y);
    it->position = position;
}

void Input::pointerUp(int id, Vec2 position) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(),
                           [&](const Pointer& p) { return p.id == id; });
    if (it == m_pointers.end()) return;
    it->position = position;
    it->down = false;
    it->releasedThisFrame = true;
}

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return m_mouseDelta.x;
    if (name == "Mouse Y") return m_mouseDelta.y;
    return 0;
}

void Input::setControllerAxis(Axis axis, float value) {
    m_axes[static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::setControllerButton(Button button, bool down) {
    bool& held = m_buttons[static_cast<int>(button)];
    // Games read the back key as Escape, whether it is a phone's or a controller's.
    if (button == Button::East && held != down) setKey("Escape", down);
    held = down;
}

void Input::setTilt(float steer) {
    // The first report marks tilt as available, which tiltSteering() requires besides the player's
    // choice.
    m_tiltAvailable = true;
    m_tilt = std::clamp(steer, -1.0f, 1.0f);
}

void Input::setVirtualHeld(std::string_view control, bool held) {
    m_virtual[std::string(control)] = held;
}

bool Input::virtualHeld(std::string_view control) const {
    auto it = m_virtual.find(std::string(control));
    // A control that was never set reads as not held, and asking does not create an entry.
    return it != m_virtual.end() && it->second;
}

}  // namespace engine
