#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

std::string rectJson(Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto v = [](Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
    return R"({"type": "RectTransform", "anchorMin": )" + v(amin) + R"(, "anchorMax": )" + v(amax) +
           R"(, "pivot": )" + v(pivot) + R"(, "position": )" + v(pos) + R"(, "size": )" + v(size) +
           "}";
}

void expectRect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_NEAR(got.x0, want.x0, 0.01f);
    EXPECT_NEAR(got.y0, want.y0, 0.01f);
    EXPECT_NEAR(got.x1, want.x1, 0.01f);
    EXPECT_NEAR(got.y1, want.y1, 0.01f);
}

using LayoutTest = UiWorld;

TEST_F(LayoutTest, RectanglesFollowTheirAnchorsOnEveryLandscapeSize) {
    struct Case {
        const char* name;
        Vec2 amin, amax, pivot, pos, size;
        Vec2 window;
        float match;
        ScreenRect want;
    };
    // clang-format off
    const Case cases[] = {
        // The reference screen itself: reference pixels are window pixels.
        {"corner button at 1280x720", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1280, 720}, 1, {1060, 600, 1260, 700}},
        // Same shape, 1.5 times larger: everything scales alike.
        {"corner button at 1920x1080", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1920, 1080}, 1, {1590, 900, 1890, 1050}},
        // A wider phone: scaled by height, the corner button stays in the corner and keeps its size.
        {"corner button at 2400x1080", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {2400, 1080}, 1, {2070, 900, 2370, 1050}},
        // A stretched panel keeps its margins and takes the extra width.
        {"stretched panel at 2400x1080", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {2400, 1080}, 1, {30, 30, 2370, 1050}},
        // A centred dialog stays centred.
        {"centred dialog at 2400x1080", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {2400, 1080}, 1, {900, 390, 1500, 690}},
        // Pinned to the top-left by its own top-left corner.
        {"top-left label at 1920x1080", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {1920, 1080}, 1, {15, 15, 165, 90}},
        // Matching width instead: the scale follows the window's width.
        {"centred dialog matching width", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {2400, 1080}, 0, {825, 352.5f, 1575, 727.5f}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(R"([{"name": "W", "components": [)" +
             rectJson(c.amin, c.amax, c.pivot, c.pos, c.size) + "]}]");
        ui.setScreenSize(static_cast<int>(c.window.x), static_cast<int>(c.window.y));
        ui.setMatchWidthOrHeight(c.match);
        frame();
        expectRect(component<RectTransform>("W").screenRect(), c.want);
    }
}

TEST_F(LayoutTest, ChildrenLieInTheirParentAndScaleWithItAboutItsPivot) {
    // A 400x300 panel in the top-right corner, drawn at half size about its centre, holding a
    // 100x50 button pinned to its bottom-left corner.
    load(R"([{"name": "Panel", "scale": [0.5, 0.5, 1], "components": [)" +
         rectJson({1, 0}, {1, 0}, {0.5f, 0.5f}, {-200, 150}, {400, 300}) +
         R"(], "children": [{"name": "Button", "components": [)" +
         rectJson({0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}) + "]}]}]");
    for (Vec2 window : {Vec2(1280, 720), Vec2(2400, 1080)}) {
        SCOPED_TRACE(window.x);
        ui.setScreenSize(static_cast<int>(window.x), static_cast<int>(window.y));
        frame();
        float k = window.y / 720;
        float right = window.x;
        // The panel's centre stays at (right - 200, 150) reference pixels; it spans 200x150.
        ScreenRect panel{right - 300 * k, 75 * k, right - 100 * k, 225 * k};
        expectRect(component<RectTransform>("Panel").screenRect(), panel);
        expectRect(component<RectTransform>("Panel/Button").screenRect(),
                   {panel.x0, panel.y1 - 25 * k, panel.x0 + 50 * k, panel.y1});
    }
}

TEST_F(LayoutTest, ScreenObjectsStandInTheWorldAtTheirPivotsHundredPixelsToTheUnit) {
    // A scroll row's buttons are compared by world position (the carousel scaling does it).
    load(R"([{"name": "Row", "components": [)" +
         rectJson({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}) +
         R"(], "children": [
            {"name": "Left", "components": [)" +
         rectJson({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {200, 200}) + R"(]},
            {"name": "Right", "components": [)" +
         rectJson({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {250, -100}, {200, 200}) + R"(]}]}])");
    frame();
    Vec3 row = object("Row").transform().position();
    Vec3 left = object("Row/Left").transform().position();
    Vec3 right = object("Row/Right").transform().position();
    EXPECT_NEAR(row.x, 6.4f, 1e-4f);  // the screen's centre, from its bottom-left
    EXPECT_NEAR(row.y, 3.6f, 1e-4f);
    EXPECT_NEAR(left.x - row.x, -3.0f, 1e-4f);
    EXPECT_NEAR(right.x - row.x, 2.5f, 1e-4f);
    EXPECT_NEAR(right.y - row.y, 1.0f, 1e-4f);  // up on screen is up in the world
}

}  // namespace
}  // namespace engine::testing
