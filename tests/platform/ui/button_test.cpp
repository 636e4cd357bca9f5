/*
 * Loads small JSON scenes, plays pointer events into them frame by frame, and reads from a
 * Recorder component which onClick operations ran. Most tests share kScene, loaded by the fixture;
 * the ones that need another layout load their own over it. The loader test never clicks: it hands
 * broken bindings to refusal() and looks for the expected text in the error.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

// A 200x100 button in the middle of the 1280x720 screen (540..740, 310..410), calling the
// recorder, and a hidden full-screen dialog backdrop above it.
const char* kScene = R"([
  {"name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "Play", "components": [
    {"type": "RectTransform", "size": [200, 100]},
    {"type": "Image", "color": "#3366ff"},
    {"type": "Button", "onClick": [
      {"target": "Rec", "component": "Recorder", "operation": "B"},
      {"target": "Rec", "component": "Recorder", "operation": "A"},
      {"target": "Rec", "component": "Recorder", "operation": "Int", "arg": 7},
      {"target": "Rec", "component": "Recorder", "operation": "Str", "arg": "3"},
      {"target": "Rec", "component": "Recorder", "operation": "Num", "arg": 2}]}]},
  {"name": "Backdrop", "active": false, "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"type": "Image", "color": [0, 0, 0, 0.5]}]}
])";

// kInside is the button's centre. kInsideToo lies 20 left of its right edge and 10 from its nearer
// horizontal edge, so moving there stays on the button. kOutside keeps the same height but is 160
// past the right edge at 740.
constexpr Vec2 kInside{640, 360};
constexpr Vec2 kInsideToo{720, 400};
constexpr Vec2 kOutside{900, 360};

class ButtonTest : public UiWorld {
  protected:
    void SetUp() override {
        load(kScene);
        frame();
    }
    // Looks the Recorder up on every call, so after another load() it reads the new scene's record
    // and not the previous one's.
    std::vector<std::string>& calls() { return component<Recorder>("Rec").calls; }
};

TEST_F(ButtonTest, AClickCallsItsOperationsInOrderWhenTheFingerLifts) {
    Button& button = component<Button>("Play");
    input.pointerDown(3, kInside);
    frame();
    EXPECT_TRUE(calls().empty()) << "a press alone does not click";
    EXPECT_TRUE(button.isHeld());
    input.pointerUp(3, kInside);
    frame();
    EXPECT_FALSE(button.isHeld());
    // B before A is the order in the scene's JSON, so running the operations sorted by name would
    // fail here. The arguments show their types too: the string "3" arrives as text, and the
    // integer 2 reaches Num as a floating-point number.
    EXPECT_EQ(calls(), (std::vector<std::string>{"B", "A", "Int 7", "Str 3", "Num 2.000000"}));
    // Further frames without new input must not repeat the click; the count stays at the five
    // bindings of kScene.
    frame(3);
    EXPECT_EQ(calls().size(), 5u) << "one click, one round of calls";
}

TEST_F(ButtonTest, OnlyAPressReleasedOnTheButtonClicksIt) {
    enum class Kind { Down, Move, Up, Tap };  // Tap: down and up before the next frame
    struct Step {
        Kind kind;
        Vec2 at;
    };
    // One row of the table: setUp changes the loaded scene before the first step, the steps are
    // then played in order, and clicks tells whether the button must fire.
    struct Case {
        const char* name;
        std::function<void(Scene&)> setUp;
        std::vector<Step> steps;
        bool clicks;
    };
    auto nothing = [](Scene&) {};
    const Case cases[] = {
        // The plain tap.
        {"tap inside", nothing, {{Kind::Down, kInside}, {Kind::Up, kInside}}, true},
        // Wandering about on the button is still a click.
        {"move within the button",
         nothing,
         {{Kind::Down, kInside}, {Kind::Move, kInsideToo}, {Kind::Up, kInsideToo}},
         true},
        // Down and up between two frames still counts.
        {"tap within one frame", nothing, {{Kind::Tap, kInside}}, true},
        // Nowhere near it.
        {"tap outside", nothing, {{Kind::Down, kOutside}, {Kind::Up, kOutside}}, false},
        // The press did not start on the button.
        {"slide in from outside",
         nothing,
         {{Kind::Down, kOutside}, {Kind::Move, kInside}, {Kind::Up, kInside}},
         false},
        // Dragged off: cancelled.
        {"slide off and lift",
         nothing,
         {{Kind::Down, kInside}, {Kind::Move, kOutside}, {Kind::Up, kOutside}},
         false},
        // Cancelled for good, even when the finger comes back.
        {"slide off and back",
         nothing,
         {{Kind::Down, kInside},
          {Kind::Move, kOutside},
          {Kind::Move, kInside},
          {Kind::Up, kInside}},
         false},
        // A dialog's backdrop keeps the press away from what lies behind it.
        {"under a shown backdrop",
         [](Scene& s) { s.find("Backdrop")->setActive(true); },
         {{Kind::Down, kInside}, {Kind::Up, kInside}},
         false},
        // Hidden widgets take no input.
        {"hidden button",
         [](Scene& s) { s.find("Play")->setActive(false); },
         {{Kind::Down, kInside}, {Kind::Up, kInside}},
         false},
        // Switched off.
        {"not interactable",
         [](Scene& s) { s.find("Play")->getComponent<Button>()->interactable = false; },
         {{Kind::Down, kInside}, {Kind::Up, kInside}},
         false},
        // A disabled component is as good as absent.
        {"button disabled",
         [](Scene& s) { s.find("Play")->getComponent<Button>()->setEnabled(false); },
         {{Kind::Down, kInside}, {Kind::Up, kInside}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading for each case drops the recorded calls and undoes the previous setUp, such as
        // a hidden or disabled button, which would otherwise decide the next result.
        load(kScene);
        frame();
        c.setUp(engine->scene());
        for (const Step& s : c.steps) {
            // A Tap matches both this test and the one for Up, so its press and release are sent
            // with no frame between them. Down and Up as separate steps get a frame each.
            if (s.kind == Kind::Down || s.kind == Kind::Tap) input.pointerDown(0, s.at);
            if (s.kind == Kind::Move) input.pointerMove(0, s.at);
            if (s.kind == Kind::Up || s.kind == Kind::Tap) input.pointerUp(0, s.at);
            frame();
        }
        // One more frame after the last step, so that a click arriving late or a second time is
        // counted as well.
        frame();
        // A click runs the five bindings of kScene, so the count is 5 or 0; a double click would
        // give 10 and fail.
        EXPECT_EQ(calls().size(), c.clicks ? 5u : 0u);
    }
}

TEST_F(ButtonTest, ABrokenBindingIsReportedAndTheNextOneStillRuns) {
    load(R"([
      {"name": "Rec", "components": [{"type": "Recorder"}]},
      {"name": "Gone", "components": [{"type": "Recorder"}]},
      {"name": "Play", "components": [
        {"type": "RectTransform", "size": [200, 100]},
        {"type": "Button", "onClick": [
          {"target": "Gone", "component": "Recorder", "operation": "A"},
          {"target": "Rec", "component": "Recorder", "operation": "B"}]}]}])");
    // The target has to exist while the scene loads, because the loader refuses a binding to an
    // unknown object. Destroying it afterwards leaves the first binding with nothing to call.
    engine->scene().destroy(object("Gone"));
    frame();
    // Taken just before the tap, so faults counted earlier do not matter and the broken binding
    // must add exactly one.
    int faults = engine->faultCount();
    tap(kInside);
    EXPECT_EQ(calls(), std::vector<std::string>{"B"});
    EXPECT_EQ(engine->faultCount(), faults + 1);
    EXPECT_TRUE(log.contains("Button.onClick[0] on Play: empty reference onClick"))
        << ::testing::PrintToString(log.captured());
}

TEST_F(ButtonTest, TheLoaderRefusesBindingsThatCannotBeCalled) {
    // Puts the binding in as the button's only one, which is why the expected messages name
    // onClick[0].
    auto scene = [](const std::string& binding) {
        return R"([{"name": "Rec", "components": [{"type": "Recorder"}]},
                   {"name": "Play", "components": [{"type": "Button", "onClick": [)" +
               binding + "]}]}]";
    };
    struct Case {
        const char* name;
        std::string binding;
        // Only a part of the error has to match: the first case also checks the file and object
        // prefix, the others begin at Button.onClick[0].
        std::string message;
    };
    const Case cases[] = {
        // A path that names no object.
        {"unknown target", R"({"target": "Nope", "component": "Recorder", "operation": "A"})",
         R"(Test.json: Play: Button.onClick[0].target = "Nope", expected the path of an object in the scene)"},
        // The object is there but carries no such component; the message lists what it has.
        {"unknown component", R"({"target": "Rec", "component": "MainMenu", "operation": "A"})",
         R"(Button.onClick[0].component = "MainMenu", expected a component of Rec (Recorder))"},
        // A misspelt operation.
        {"unknown operation", R"({"target": "Rec", "component": "Recorder", "operation": "Aa"})",
         R"(Button.onClick[0].operation = "Aa", expected an operation of Recorder (A, B, C, Int, Num, Str))"},
        // A number where the operation takes text.
        {"wrong argument type",
         R"({"target": "Rec", "component": "Recorder", "operation": "Str", "arg": 3})",
         R"(Button.onClick[0].arg = 3, expected a string for Recorder.Str)"},
        // An operation that takes an integer needs one.
        {"missing argument", R"({"target": "Rec", "component": "Recorder", "operation": "Int"})",
         R"(Button.onClick[0].arg = null, expected an integer for Recorder.Int)"},
        // And one without arguments takes none.
        {"argument not taken",
         R"({"target": "Rec", "component": "Recorder", "operation": "A", "arg": 1})",
         R"(Button.onClick[0].arg = 1, expected no argument for Recorder.A)"},
        // Typos in the binding itself.
        {"unknown key",
         R"({"target": "Rec", "component": "Recorder", "operation": "A", "args": 1})",
         R"(Button.onClick[0].args: unknown field)"},
        {"no operation", R"({"target": "Rec", "component": "Recorder"})",
         R"(Button.onClick[0]: no "operation")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = refusal(scene(c.binding));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(ButtonTest, ABindingCanShowAndHideObjects) {
    // The button's target is its own object, so the click hides the very object whose button is
    // running it. "GameObject" is accepted as a component name although the object's component
    // list does not contain it.
    load(R"([
      {"name": "Dialog", "components": [
        {"type": "RectTransform", "size": [200, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Dialog", "component": "GameObject", "operation": "SetActive", "arg": false}]}]}])");
    frame();
    tap(kInside);
    EXPECT_FALSE(object("Dialog").activeSelf());
}

}  // namespace
}  // namespace engine::testing
