/*
 * Turns one SDL event at a time into a WindowEvent, dropping those the switch has no case for. The
 * sizes given to setSizes are shared state: mouse and finger positions are scaled with them, so
 * they must be refreshed before events that follow a resize are translated. Finger ids and open
 * controllers also live between calls: a finger keeps its id from down to up, and a controller
 * stays open from the added event until it is removed or the translator is destroyed.
 */
#include "platform/window/sdl_event_translator.h"

#include <algorithm>

namespace engine {

// Controllers closed on removal have already left the list, so only those still held are met here.
SdlEventTranslator::~SdlEventTranslator() {
    for (SDL_GameController* c : m_controllers) SDL_GameControllerClose(c);
}

void SdlEventTranslator::setSizes(int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight) {
    // Kept at 1 or more, so a window reported with no area cannot turn the scales or finger
    // positions into zero.
    m_drawableWidth = std::max(drawableWidth, 1);
    m_drawableHeight = std::max(drawableHeight, 1);
    // A 1280-wide window with a 2560-pixel drawable gives 2, so a mouse x of 100 becomes 200. A
    // window width of zero gives 1 instead of a division by zero.
    m_scaleX =
        windowWidth > 0 ? static_cast<float>(m_drawableWidth) / static_cast<float>(windowWidth) : 1;
    m_scaleY = windowHeight > 0
                   ? static_cast<float>(m_drawableHeight) / static_cast<float>(windowHeight)
                   : 1;
}

Vec2 SdlEventTranslator::mouse(int x, int y) const {
    return {static_cast<float>(x) * m_scaleX, static_cast<float>(y) * m_scaleY};
}

// Gives a finger a small id that stays the same while it is down. SDL's own ids can be arbitrarily
// large, hence the map. An unknown finger gets -1 unless `allocate` is set.
int SdlEventTranslator::fingerId(SDL_FingerID finger, bool allocate) {
    if (auto it = m_fingers.find(finger); it != m_fingers.end()) return it->second;
    if (!allocate) return -1;
    // The lowest id no finger holds, from 1 (0 is the mouse).
    int id = 1;
    // With ids 1 and 3 held, 1 is taken and 2 is free, so the new finger gets 2.
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const auto& f) { return f.second == id; }))
        ++id;
    m_fingers[finger] = id;
    return id;
}

namespace {

// Translates by place on the pad rather than by letter. For a button without a counterpart it
// returns false and leaves `out` as it was.
bool mapButton(Uint8 b, Input::Button& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = Input::Button::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = Input::Button::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = Input::Button::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = Input::Button::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = Input::Button::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = Input::Button::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = Input::Button::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = Input::Button::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = Input::Button::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = Input::Button::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = Input::Button::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = Input::Button::DPadRight;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Use `out` only when this returns true: it is reset first, and some paths fill in part of it
// before they return false.
bool SdlEventTranslator::translate(const SDL_Event& e, WindowEvent& out) {
    using T = WindowEvent::Type;
    out = WindowEvent{};
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.type = T::Quit;
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            out.type = T::FocusLost;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out.type = T::FocusGained;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.type = T::Quit;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.type = T::FocusLost;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.type = T::FocusGained;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    out.type = T::Minimized;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    out.type = T::Restored;
                    return true;
                // SDL sends this for size changes made by the program as well as by the user, so
                // one case covers both. The width and height are in window coordinates, not
                // drawable pixels.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.type = T::Resized;
                    out.width = e.window.data1;
                    out.height = e.window.data2;
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // A key SDL has no name for could not be told apart by the receiver, so it is dropped.
            if (!name || !*name) return false;
            out.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            out.key = name;
            out.repeat = e.key.repeat != 0;
            out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; the copies SDL makes of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp;
            out.pointer = 0;
            out.position = mouse(e.button.x, e.button.y);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.type = T::PointerMove;
            out.pointer = 0;
            out.position = mouse(e.motion.x, e.motion.y);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch-down may create an id. A move or lift of a finger not seen going down
            // gets -1 and is dropped.
            int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;
            out.type = e.type == SDL_FINGERDOWN ? T::PointerDown
                       : e.type == SDL_FINGERUP ? T::PointerUp
                                                : T::PointerMove;
            out.pointer = id;
            // SDL gives finger positions as fractions of the window: 0.25 on a 1920-pixel drawable
            // is 480.
            out.position = {e.tfinger.x * static_cast<float>(m_drawableWidth),
                            e.tfinger.y * static_cast<float>(m_drawableHeight)};
            // Released after the id has been copied out, so the lift still carries it and the next
            // finger down may reuse it.
            if (e.type == SDL_FINGERUP) m_fingers.erase(e.tfinger.fingerId);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while in the removed event it is an instance id, so
            // the two cases look the controller up differently.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                m_controllers.push_back(c);
            out.type = T::ControllerConnected;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (c) {
                // Taken off the list before closing, so the destructor does not close it a second
                // time.
                std::erase(m_controllers, c);
                SDL_GameControllerClose(c);
            }
            // While another controller remains, the removal goes unreported: with two connected,
            // only the second removal produces the event.
            if (!m_controllers.empty()) return false;
            out.type = T::ControllerDisconnected;
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            out.type = T::ControllerAxis;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    out.axis = Input::Axis::LeftX;
                    out.value = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    out.axis = Input::Axis::LeftY;
                    // SDL's vertical axis grows downwards; the sign is turned so that pushing the
                    // stick up is positive.
                    out.value = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    out.axis = Input::Axis::TriggerLeft;
                    out.value = v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    out.axis = Input::Axis::TriggerRight;
                    out.value = v;
                    break;
                default:
                    return false;
            }
            // The raw range is -32768 to 32767, so full left divides to about -1.00003 and is
            // brought back to -1.
            out.value = std::clamp(out.value, -1.0f, 1.0f);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!mapButton(e.cbutton.button, out.button)) return false;
            out.type = T::ControllerButton;
            out.down = e.type == SDL_CONTROLLERBUTTONDOWN;
            return true;
        default:
            return false;
    }
}

}  // namespace engine
