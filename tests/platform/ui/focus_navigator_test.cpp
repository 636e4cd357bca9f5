/*
 * Walks the focus around a menu, a dialog and an overlay with keys and a controller, and checks
 * both where it lands and what gets pressed. Buttons report to the scene's `Recorder`, whose list
 * of calls shows which actions ran and in what order. Input is set first and takes effect at the
 * next `frame()`, so a press and its release get a frame apiece unless a test is about holding or
 * quick repeats. Scopes stack: while a dialog, cover or overlay is up, the menu beneath must stay
 * out of reach.
 */
#include "platform/ui/focus_navigator.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

// A menu of buttons about the screen's middle (offsets in reference pixels, +y down), with a
// slider, a driving control and a switched-off button the focus must pass over; a dialog
// above it and a full-screen cover above both, each hidden at first.
//
//        A(-300,-100)   B(0,-100)   [Pedal(300,-100)]
//                                   [Off(300,0)]
//        C(-300,100)    Volume(0,100)
//                                   Back(300,200)
const char* kScene = R"([
  {"name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "Menu", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"type": "MenuScope", "back": "Menu/Back", "first": "Menu/B"}],
   "children": [
    {"name": "A", "components": [{"type": "RectTransform", "position": [-300, -100]},
      {"type": "Button", "onClick": [{"target": "Rec", "component": "Recorder", "operation": "A"}]}]},
    {"name": "B", "components": [{"type": "RectTransform", "position": [0, -100]},
      {"type": "Button", "onClick": [{"target": "Rec", "component": "Recorder", "operation": "B"}]}]},
    {"name": "Pedal", "components": [{"type": "RectTransform", "position": [300, -100]},
      {"type": "Button", "control": "accelerate"}]},
    {"name": "Off", "components": [{"type": "RectTransform", "position": [300, 0]},
      {"type": "Button", "interactable": false}]},
    {"name": "C", "components": [{"type": "RectTransform", "position": [-300, 100]},
      {"type": "Button", "onClick": [{"target": "Rec", "component": "Recorder", "operation": "C"}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "position": [0, 100], "size": [300, 30]},
      {"type": "Slider", "interactable": true, "value": 0.5}]},
    {"name": "Back", "components": [{"type": "RectTransform", "position": [300, 200]},
      {"type": "Button", "onClick": [{"target": "Rec", "component": "Recorder", "operation": "Int", "arg": 0}]}]}
  ]},
  {"name": "Dialog", "active": false, "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"type": "Image", "color": [0, 0, 0, 0.5]},
    {"type": "MenuScope", "back": "Dialog/No"}],
   "children": [
    {"name": "Yes", "components": [{"type": "RectTransform", "position": [-150, 0]},
      {"type": "Button", "onClick": [{"target": "Rec", "component": "Recorder", "operation": "Str", "arg": "yes"}]}]},
    {"name": "No", "components": [{"type": "RectTransform", "position": [150, 0]},
      {"type": "Button", "onClick": [
        {"target": "Rec", "component": "Recorder", "operation": "Str", "arg": "no"},
        {"target": "Dialog", "component": "GameObject", "operation": "SetActive", "arg": false}]}]}
  ]},
  {"name": "Cover", "active": false, "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"type": "Image", "color": "#000000"}]}
])";

class FocusTest : public UiWorld {
  protected:
    void SetUp() override {
        load(kScene);
        frame();
    }
    // The second frame lets the release register, so the next tap of the same key is a fresh press
    // and no hold carries over to set off a repeat.
    void tap(const char* key) {
        input.setKey(key, true);
        frame();
        input.setKey(key, false);
        frame();
    }
    // Gives the bare object name, not its path, and "none" when no component has the focus.
    std::string focused() {
        const Component* c = ui.focus().focused();
        return c ? c->gameObject().name() : "none";
    }
    // Refers to the live list, so it grows as buttons are pressed; the tests compare the whole
    // history, not just the latest entry.
    std::vector<std::string>& calls() { return component<Recorder>("Rec").calls; }
};

TEST_F(FocusTest, ArrowsMoveToTheNearestWidgetThatWayPassingOverDrivingControlsAndOffButtons) {
    EXPECT_EQ(focused(), "B") << "the scope's first";
    EXPECT_FALSE(ui.focus().visible()) << "no ring until a key is used";
    struct Step {
        const char* key;
        const char* focus;  // afterwards
    };
    // Every step starts where the one before ended, so their order matters. Right from B (0,-100)
    // to Back (300,200) is 300 across and 300 down, exactly 45 degrees. Up from Back, B is again
    // at 45 degrees, while Volume (0,100) is nearer, about 316 against 424, but some 72 degrees
    // off straight up.
    const Step steps[] = {
        {"Left", "A"},                     // straight along the row
        {"Left", "A"},                     // nothing further: the focus stays
        {"Down", "C"},                     // straight down
        {"Right", "Volume"}, {"Up", "B"},  // straight up beats the nearer diagonal
        {"Right", "Back"},                 // Pedal and Off are passed over
        {"Up", "B"},  // within 45 degrees beats the nearer Volume further aside
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " to " + s.focus);
        tap(s.key);
        EXPECT_EQ(focused(), s.focus);
    }
    EXPECT_TRUE(ui.focus().visible());
    // A tap in the screen's corner, far from the buttons, so that hiding the ring isn't mixed up
    // with pressing something.
    input.pointerDown(0, {5, 5});
    frame();
    input.pointerUp(0, {5, 5});
    frame();
    EXPECT_FALSE(ui.focus().visible()) << "a finger hides the ring";
    EXPECT_TRUE(calls().empty()) << "moving presses nothing";
}

TEST_F(FocusTest, EnterPressesTheFocusedAndEscapeTheBackButtonTheTopDialogFirst) {
    tap("Return");
    EXPECT_EQ(calls(), (std::vector<std::string>{"B"}));
    object("Dialog").setActive(true);
    frame();
    EXPECT_EQ(focused(), "Yes") << "a dialog on top takes the focus";
    tap("Left");
    EXPECT_EQ(focused(), "Yes") << "the menu behind is out of reach";
    // Escape presses the dialog's No, which records "no" and then deactivates the dialog. The
    // menu's own back action, "Int 0", must not run from the same key press.
    tap("Escape");
    EXPECT_EQ(calls(), (std::vector<std::string>{"B", "Str no"})) << "the dialog closes first";
    EXPECT_FALSE(object("Dialog").activeSelf());
    EXPECT_EQ(focused(), "B") << "back to the menu, at its first";
    // With the dialog gone the same key now reaches the menu's Back button.
    tap("Escape");
    EXPECT_EQ(calls(), (std::vector<std::string>{"B", "Str no", "Int 0"}));
}

TEST_F(FocusTest, AControllerMovesWithTheDPadOrStickAndPressesWithA) {
    input.setControllerConnected(true);
    // The controller's counterpart of `tap`: a frame down, then a frame up.
    auto pad = [&](Input::Button b) {
        input.setControllerButton(b, true);
        frame();
        input.setControllerButton(b, false);
        frame();
    };
    pad(Input::Button::DPadLeft);
    EXPECT_EQ(focused(), "A");
    input.setControllerAxis(Input::Axis::LeftY, 0.9f);  // the stick, down
    frame();
    // The stick is centred again after one frame, so the push counts as a single step from A down
    // to C rather than a held direction.
    input.setControllerAxis(Input::Axis::LeftY, 0);
    frame();
    EXPECT_EQ(focused(), "C");
    pad(Input::Button::South);
    EXPECT_EQ(calls(), (std::vector<std::string>{"C"}));
    pad(Input::Button::East);  // B is the back key
    EXPECT_EQ(calls(), (std::vector<std::string>{"C", "Int 0"}));
}

TEST_F(FocusTest, AHeldDirectionRepeatsAfterAPause) {
    // The way from B to the slider: left to A, down to C, right to Volume.
    tap("Left");
    tap("Down");
    tap("Right");
    ASSERT_EQ(focused(), "Volume");
    Slider& volume = component<Slider>("Menu/Volume");
    input.setKey("Right", true);
    frame();
    EXPECT_FLOAT_EQ(volume.value(), 0.6f) << "a tenth of the range per step";
    // Headless frames are 1/60 s: nothing more until the repeat delay has passed.
    frame(static_cast<int>(FocusNavigator::kRepeatDelay * 60) - 2);
    EXPECT_FLOAT_EQ(volume.value(), 0.6f);
    // The frames before this stop two short of the delay, and these three carry the hold just past
    // it. One more step must come, 0.6 to 0.7, and not two, so the gap between repeats has to be
    // longer than what is left over.
    frame(3);
    EXPECT_FLOAT_EQ(volume.value(), 0.7f);
    input.setKey("Right", false);
    frame();
    tap("Left");
    EXPECT_FLOAT_EQ(volume.value(), 0.6f);
    EXPECT_EQ(focused(), "Volume") << "left and right move the slider, not the focus";
    // Let go and pressed again between two frames: a second press, not a held key.
    input.setKey("Left", true);
    frame();
    // No frame runs between release and press, so comparing the key's state from frame to frame
    // would see it held throughout. Two presses take 0.6 to 0.4; a missed one would leave 0.5.
    input.setKey("Left", false);
    input.setKey("Left", true);
    frame();
    input.setKey("Left", false);
    frame();
    EXPECT_FLOAT_EQ(volume.value(), 0.4f);
}

TEST_F(FocusTest, AScreenCoveringPanelOverTheMenuLeavesNothingToPress) {
    // The cover has no `MenuScope` of its own, so nothing takes the focus in the menu's place, and
    // neither Return nor Escape may reach the buttons beneath.
    object("Cover").setActive(true);
    frame();
    tap("Return");
    tap("Escape");
    EXPECT_EQ(focused(), "none");
    EXPECT_TRUE(calls().empty());
}

TEST_F(FocusTest, AnOverlayDialogTakesTheFocusOnTheAnswerItAsks) {
    // The button callbacks hold a reference to this list, so it has to live as long as they can be
    // called; the overlay is closed before the test ends.
    std::vector<std::string> pressed;
    OverlayContent c;
    c.title = "Terms";
    c.buttons.push_back({"Read", [&] { pressed.push_back("Read"); }});
    c.buttons.push_back({"Accept", [&] { pressed.push_back("Accept"); }});
    c.buttons.push_back({"", [&] { pressed.push_back("Close"); }, true, true});
    OverlayId id = ui.showOverlay(c);
    frame();
    // Asserted before the next line dereferences it. `second` is the index in `c.buttons`: 1 is
    // "Accept", although another button was added after it.
    ASSERT_TRUE(ui.focus().focusedOverlayButton());
    EXPECT_EQ(ui.focus().focusedOverlayButton()->second, 1) << "the bottom row's last";
    // Pressing a button doesn't close the overlay by itself, so the focus can move on to "Read"
    // and press that as well.
    tap("Return");
    tap("Left");
    tap("Return");
    EXPECT_EQ(pressed, (std::vector<std::string>{"Accept", "Read"}));
    EXPECT_TRUE(calls().empty()) << "the menu under the overlay is out of reach";
    ui.closeOverlay(id);
    frame();
    // Closing the overlay hands the focus back to the menu, at its `first` button.
    EXPECT_EQ(focused(), "B");
}

}  // namespace
}  // namespace engine::testing
