#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/image.h"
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

// Each node of the layout as "path x0,y0 x1,y1 widgets N[ catches]", in drawing order.
std::vector<std::string> describe(const UiLayout& layout) {
    auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    std::vector<std::string> out;
    for (const UiNode& n : layout.nodes()) {
        out.push_back(n.object->path() + " " + i(n.screen.x0) + "," + i(n.screen.y0) + " " +
                      i(n.screen.x1) + "," + i(n.screen.y1) + " widgets " +
                      std::to_string(n.elementCount) + (n.catches ? " catches" : ""));
    }
    return out;
}

// Reads the layout during the frame's hooks, while every object it names is alive, as the
// game's own components see it.
class LayoutProbe : public Component {
  public:
    std::vector<std::string> seen;
    void onUpdate() override { seen = describe(engine().service<UiSystem>()->layout()); }
};

TEST_F(LayoutTest, ChangesAfterTheFirstFrameReachTheNextLayout) {
    // A left and a right column, a button in the left one and a hidden spare widget.
    const std::string scene = R"([
        {"name": "Left", "components": [)" +
                              rectJson({0, 0}, {0, 1}, {0, 0}, {0, 0}, {400, 0}) + R"(],
         "children": [{"name": "Button", "components": [)" +
                              rectJson({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}) +
                              R"(, {"type": "Image"}]}]},
        {"name": "Right", "components": [)" +
                              rectJson({1, 0}, {1, 1}, {1, 0}, {0, 0}, {400, 0}) + R"(]},
        {"name": "Spare", "active": false, "components": [)" +
                              rectJson({0, 0}, {0, 0}, {0, 0}, {500, 600}, {50, 50}) +
                              R"(, {"type": "Image"}]}])";
    const std::string left = "Left 0,0 400,720 widgets 0";
    const std::string button = "Left/Button 10,20 110,70 widgets 1 catches";
    const std::string right = "Right 880,0 1280,720 widgets 0";
    Scene& s = engine->scene();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        // Nothing changed: the layout of the first frame again.
        {"unchanged", [] {}, {left, button, right}},
        // A hidden object shown comes in at its place in scene order (the last root).
        {"shown",
         [&] { object("Spare").setActive(true); },
         {left, button, right, "Spare 500,600 550,650 widgets 1 catches"}},
        // A widget's object hidden leaves the layout.
        {"hidden", [&] { object("Left/Button").setActive(false); }, {left, right}},
        // Hiding a parent takes its children with it.
        {"parent hidden", [&] { object("Left").setActive(false); }, {right}},
        // An object added under a shown parent comes in after that parent.
        {"added object",
         [&] {
             GameObject& o = s.createObject("New", &object("Right"));
             RectTransform& r = o.addComponent<RectTransform>();
             r.anchorMin = r.anchorMax = r.pivot = {0, 0};
             r.size = {40, 30};
             o.addComponent<Image>();
         },
         {left, button, right, "Right/New 880,0 920,30 widgets 1 catches"}},
        // A widget added to an object that had only a rectangle is drawn and hit there.
        {"added widget",
         [&] { object("Right").addComponent<Image>(); },
         {left, button, "Right 880,0 1280,720 widgets 1 catches"}},
        // A destroyed object is left out at once, before it goes at the end of the frame.
        {"destroyed object", [&] { s.destroy(object("Left/Button")); }, {left, right}},
        // A destroyed widget goes; its object keeps its rectangle.
        {"destroyed widget",
         [&] { s.destroy(component<Image>("Left/Button")); },
         {left, "Left/Button 10,20 110,70 widgets 0", right}},
        // A disabled widget is neither drawn nor hit.
        {"disabled widget",
         [&] { component<Image>("Left/Button").setEnabled(false); },
         {left, "Left/Button 10,20 110,70 widgets 0", right}},
        // Moved under the right column: drawn after it and placed inside it.
        {"re-parented",
         [&] { object("Left/Button").setParent(&object("Right")); },
         {left, right, "Right/Button 890,20 990,70 widgets 1 catches"}},
        // A new scene in place of the old one: only its own objects.
        {"scene replaced",
         [&] {
             load(R"([{"name": "Other", "components": [)" +
                  rectJson({0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 20}) + "]}]");
         },
         {"Other 0,0 20,20 widgets 0"}},
        // Fields change with no change of the scene's objects: the rectangle and whether the
        // widget stops pointers follow them.
        {"fields",
         [&] {
             component<RectTransform>("Left/Button").position = {30, 40};
             component<Image>("Left/Button").raycastTarget = false;
         },
         {left, "Left/Button 30,40 130,90 widgets 1", right}},
    };
    GameObject& holder = s.createObject("Probe");
    holder.setPersistent(true);  // kept when a row loads a new scene
    LayoutProbe& probe = holder.addComponent<LayoutProbe>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(scene);
        frame();
        ASSERT_EQ(probe.seen, (std::vector<std::string>{left, button, right}));
        c.change();
        frame();
        EXPECT_EQ(probe.seen, c.want);
        frame();  // once what was destroyed has gone
        EXPECT_EQ(probe.seen, c.want);
    }
}

}  // namespace
}  // namespace engine::testing
