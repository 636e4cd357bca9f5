#include "platform/window/sdl_event_translator.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/key_names.h"

namespace engine {
namespace {

using T = WindowEvent::Type;

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

TEST(SdlEventTranslator, FingersGetSmallIdsAfterTheMouseAndFreeThemOnRelease) {
    SdlEventTranslator t;
    t.setSizes(1280, 720, 1280, 720);
    struct Step {
        const char* name;
        SDL_Event in;
        T type;
        int pointer;
        Vec2 position;
    };
    const Step steps[] = {
        // The mouse is pointer 0, in pixels.
        {"mouse down", mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), T::PointerDown, 0, {640, 360}},
        // Fingers count from 1, whatever SDL's own ids are; positions come as fractions.
        {"first finger", finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f), T::PointerDown, 1, {320, 360}},
        // A second finger held at the same time (steer and accelerate).
        {"second finger", finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f), T::PointerDown, 2, {960, 360}},
        // A finger keeps its id while it moves ...
        {"first moves", finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f), T::PointerMove, 1, {640, 360}},
        // ... and when it lifts.
        {"first lifts", finger(SDL_FINGERUP, 9001, 0.5f, 0.5f), T::PointerUp, 1, {640, 360}},
        // A new finger takes the lowest free id.
        {"third finger", finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f), T::PointerDown, 1, {128, 72}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        WindowEvent out;
        ASSERT_TRUE(t.translate(s.in, out));
        EXPECT_EQ(out.type, s.type);
        EXPECT_EQ(out.pointer, s.pointer);
        EXPECT_FLOAT_EQ(out.position.x, s.position.x);
        EXPECT_FLOAT_EQ(out.position.y, s.position.y);
    }
    EXPECT_EQ(t.fingersDown(), 2);
}

TEST(SdlEventTranslator, EventsTheGameDoesNotUseAreDropped) {
    SdlEventTranslator t;
    WindowEvent out;
    // SDL's mouse copy of a touch would press pointer 0 as well as the finger.
    EXPECT_FALSE(t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), out));
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1);
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(t.translate(right, out));
    // A finger lifted that never came down (it went down before the window had focus).
    EXPECT_FALSE(t.translate(finger(SDL_FINGERUP, 5, 0, 0), out));
    EXPECT_FALSE(t.translate(windowEvent(SDL_WINDOWEVENT_MOVED), out));
}

TEST(SdlEventTranslator, KeysWindowChangesAndHighDensityMice) {
    SdlEventTranslator t;
    // A window of 640 × 360 points drawn at 1280 × 720 pixels.
    t.setSizes(640, 360, 1280, 720);
    WindowEvent out;
    ASSERT_TRUE(t.translate(mouseButton(SDL_MOUSEBUTTONUP, 100, 50), out));
    EXPECT_EQ(out.position, Vec2(200, 100));

    ASSERT_TRUE(t.translate(key(SDL_KEYDOWN, SDLK_UP), out));
    EXPECT_EQ(out.key, "Up");
    ASSERT_TRUE(t.translate(key(SDL_KEYDOWN, SDLK_w), out));
    EXPECT_EQ(out.key, "W");
    ASSERT_TRUE(t.translate(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1), out));
    EXPECT_EQ(out.key, "Return");
    EXPECT_TRUE(out.alt);
    EXPECT_TRUE(out.repeat);
    ASSERT_TRUE(t.translate(key(SDL_KEYUP, SDLK_ESCAPE), out));
    EXPECT_EQ(out.type, T::KeyUp);
    EXPECT_EQ(out.key, "Escape");

    struct Case {
        Uint8 event;
        T type;
    };
    const Case cases[] = {
        // Another window took the keyboard.
        {SDL_WINDOWEVENT_FOCUS_LOST, T::FocusLost},
        // It came back.
        {SDL_WINDOWEVENT_FOCUS_GAINED, T::FocusGained},
        // Sent to the task bar.
        {SDL_WINDOWEVENT_MINIMIZED, T::Minimized},
        // Hidden counts as minimised: nobody sees the frames.
        {SDL_WINDOWEVENT_HIDDEN, T::Minimized},
        // Back on screen.
        {SDL_WINDOWEVENT_RESTORED, T::Restored},
        // The close button.
        {SDL_WINDOWEVENT_CLOSE, T::Quit},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(t.translate(windowEvent(c.event), out));
        EXPECT_EQ(out.type, c.type) << int(c.event);
    }
}

TEST(SdlEventTranslator, ControllerSticksPointUpAndTriggersRunFromZeroToOne) {
    SdlEventTranslator t;
    struct Case {
        Uint8 axis;
        Sint16 value;
        Input::Axis expected;
        float out;
    };
    const Case cases[] = {
        // Full right on the stick.
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, Input::Axis::LeftX, 1},
        // SDL counts down as positive; up is positive here, as for "Mouse Y".
        {SDL_CONTROLLER_AXIS_LEFTY, -32767, Input::Axis::LeftY, 1},
        // SDL's range is one longer on the negative side; it stops at -1.
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, Input::Axis::LeftX, -1},
        // A trigger half pulled.
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384, Input::Axis::TriggerRight, 0.5f},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = c.axis;
        e.caxis.value = c.value;
        WindowEvent out;
        ASSERT_TRUE(t.translate(e, out));
        EXPECT_EQ(out.axis, c.expected);
        EXPECT_NEAR(out.value, c.out, 1e-3);
    }
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    WindowEvent out;
    ASSERT_TRUE(t.translate(b, out));
    EXPECT_EQ(out.button, Input::Button::South);
    EXPECT_TRUE(out.down);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The scenario's key commands accept exactly the names the window gives keys: every key of
// the main block, the arrows, the keypad and the modifiers is known, and what no key is
// called is not.
TEST(KeyNames, EveryNameTheWindowGivesIsKnownAndNothingElse) {
    std::vector<SDL_Scancode> keys;
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_KP_PERIOD; ++sc)
        keys.push_back(static_cast<SDL_Scancode>(sc));
    for (int sc = SDL_SCANCODE_LCTRL; sc <= SDL_SCANCODE_RGUI; ++sc)
        keys.push_back(static_cast<SDL_Scancode>(sc));
    for (SDL_Scancode sc : keys) {
        const char* name = SDL_GetScancodeName(sc);
        SCOPED_TRACE(name);
        EXPECT_TRUE(isKeyName(name));
    }
    for (const char* unknown : {"w", "up", "UpArrow", "", "F0", "F25", "Shift", "Esc"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(isKeyName(unknown));
    }
}

}  // namespace
}  // namespace engine
