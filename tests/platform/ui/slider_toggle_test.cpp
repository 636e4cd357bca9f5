#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

using SliderTest = UiWorld;
using ToggleTest = UiWorld;

constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

TEST_F(SliderTest, TheValueStaysInItsRange) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float set;
        float laterMax;  // the range changed after the value was set (kKeep: unchanged)
        float want;
    };
    const Case cases[] = {
        // Inside the range the value is kept as it is.
        {"inside", 0, 100, false, 42.5f, kKeep, 42.5f},
        // Above and below are held at the ends.
        {"above", 0, 100, false, 150, kKeep, 100},
        {"below", 0, 100, false, -5, kKeep, 0},
        // A loading bar that creeps on by one a frame stops at its end.
        {"creeping past the end", 0, 100, false, 100.5f, kKeep, 100},
        // Whole numbers round to the nearest, halves to the even one.
        {"whole, rounds", 0, 100, true, 42.6f, kKeep, 43},
        {"whole, half down to even", 0, 100, true, 42.5f, kKeep, 42},
        {"whole, half up to even", 0, 100, true, 43.5f, kKeep, 44},
        // A range given backwards still holds the value between its ends.
        {"reversed range, above", 100, 0, false, 150, kKeep, 100},
        {"reversed range, below", 100, 0, false, -5, kKeep, 0},
        // Narrowing the range later narrows the value with it.
        {"range narrowed after", 0, 100, false, 80, 50, 50},
    };
    auto& slider = engine->scene().createObject("Bar").addComponent<Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.setValue(c.set);
        if (!std::isnan(c.laterMax)) slider.maxValue = c.laterMax;
        EXPECT_FLOAT_EQ(slider.value(), c.want);
    }
}

TEST_F(SliderTest, AValueOutsideTheRangeInASceneFileReadsClamped) {
    load(
        R"([{"name": "Bar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 100, "value": 250}]}])");
    EXPECT_FLOAT_EQ(component<Slider>("Bar").value(), 100);
}

TEST_F(SliderTest, AnInteractableSliderFollowsTheFingerAndALoadingBarDoesNot) {
    // 400 wide, 40 high, centred: x from 440 to 840.
    load(R"([
      {"name": "Volume", "components": [{"type": "RectTransform", "position": [0, -100], "size": [400, 40]},
                                        {"type": "Slider", "maxValue": 10, "interactable": true}]},
      {"name": "Loading", "components": [{"type": "RectTransform", "position": [0, 100], "size": [400, 40]},
                                         {"type": "Slider", "maxValue": 10, "value": 3}]}])");
    frame();
    input.pointerDown(0, {540, 260});
    frame();
    EXPECT_FLOAT_EQ(component<Slider>("Volume").value(), 2.5f);
    input.pointerMove(0, {740, 262});
    frame();
    EXPECT_FLOAT_EQ(component<Slider>("Volume").value(), 7.5f);
    input.pointerMove(0, {2000, 262});
    frame();
    EXPECT_FLOAT_EQ(component<Slider>("Volume").value(), 10) << "dragged past the end";
    input.pointerUp(0, {2000, 262});
    frame();

    tap({540, 460});
    EXPECT_FLOAT_EQ(component<Slider>("Loading").value(), 3);
}

const char* kToggleScene = R"([
  {"name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "Check", "components": [
    {"type": "RectTransform", "size": [200, 60]},
    {"type": "Toggle", "graphic": "Check/Mark", "onValueChanged": [{"target": "Rec", "component": "Recorder", "operation": "A"}]}],
   "children": [{"name": "Mark", "components": [{"type": "Image", "icon": "check"}]}]}
])";

TEST_F(ToggleTest, EachClickFlipsItAndShowsItsMarkOnlyWhileOn) {
    load(kToggleScene);
    frame();
    Toggle& toggle = component<Toggle>("Check");
    EXPECT_FALSE(object("Check/Mark").activeSelf()) << "off at start: the mark is hidden at once";

    tap({640, 360});
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(object("Check/Mark").activeSelf());
    tap({640, 360});
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(object("Check/Mark").activeSelf());
    EXPECT_EQ(component<Recorder>("Rec").calls, (std::vector<std::string>{"A", "A"}));

    toggle.setIsOn(false);
    EXPECT_EQ(component<Recorder>("Rec").calls.size(), 2u) << "no change, no call";

    input.pointerDown(0, {640, 360});
    frame();
    input.pointerUp(0, {1000, 360});
    frame();
    EXPECT_FALSE(toggle.isOn) << "released off the toggle";
}

}  // namespace
}  // namespace engine::testing
