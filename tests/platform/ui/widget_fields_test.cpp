#include <gtest/gtest.h>

#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

using WidgetFieldsTest = UiWorld;

TEST_F(WidgetFieldsTest, ASceneWithAMistypedWidgetFieldIsRefusedWhole) {
    struct Case {
        const char* name;
        std::string component;
        std::string message;
    };
    const Case cases[] = {
        // Icons are named from a fixed set; the message lists it.
        {"unknown icon", R"({"type": "Image", "icon": "lok"})",
         R"(Test.json: Widget: Image.icon = "lok", expected one of "none" "lock" "coin")"},
        // Alignments too.
        {"unknown alignment", R"({"type": "Text", "alignment": "Middle"})",
         R"(Text.alignment = "Middle", expected one of "TopLeft" "Top")"},
        // Anchors are pairs.
        {"anchor of three", R"({"type": "RectTransform", "anchorMin": [0, 0, 0]})",
         R"(RectTransform.anchorMin = [0,0,0], expected [x, y])"},
        // Colour channels run from 0 to 1.
        {"colour out of range", R"({"type": "Image", "color": [2, 0, 0]})",
         "expected colour channels from 0 to 1"},
        // A scroll view's content must be a rectangle.
        {"content without a rectangle", R"({"type": "ScrollView", "content": "Widget"})",
         R"(ScrollView.content = "Widget", expected an object with a RectTransform component)"},
        // Unknown fields are typos.
        {"unknown field", R"({"type": "Button", "onclick": []})", "Button.onclick: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = refusal(R"([{"name": "Widget", "components": [)" + c.component + "]}]");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::testing
