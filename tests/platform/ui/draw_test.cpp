/*
 * Runs whole UI frames and inspects the vertices, triangles and commands ImGui produced, with no
 * renderer involved. Widgets get pure colours of their own, so `verticesOf` can find one by colour
 * and report how much of it was drawn, where, and how early or late in the frame. Draw data is
 * fetched again after `frame()`, since it describes the latest frame. Tests change the scene,
 * window or pointer first, then run a frame, then measure.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

// The panel is anchored to the whole screen with size -80, so it is 80 smaller than the screen
// each way: 40 of margin per side, or 40..1240 by 40..680 at 1280x720. Red and green tell the two
// widgets apart in the draw data.
const char* kPanel = R"([
  {"name": "Panel", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-80, -80]},
    {"type": "Image", "color": "#ff0000"}]},
  {"name": "Label", "components": [
    {"type": "RectTransform", "size": [600, 60]},
    {"type": "Text", "text": "AB", "color": "#00ff00"}]}
])";

struct Drawn {
    int vertices = 0;
    // Starts inside out so that the first matching vertex sets all four sides. With no match it
    // stays that way, so check `vertices` before trusting the bounds.
    ScreenRect bounds{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), -1, -1};
    // Where its first and last vertices come in the frame's drawing order, over all lists.
    int first = -1, last = -1;
};

// The vertices of one colour in the frame's draw lists.
Drawn verticesOf(const ImDrawData& data, ImU32 colour) {
    Drawn d;
    // Counts vertices of every colour, across all lists, so positions of two colours can be
    // compared. It is 1 at the first vertex, which leaves -1 free to mean "none yet".
    int order = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawVert& v : list.VtxBuffer) {
            ++order;
            // An exact match, alpha included: the transparent outer vertices of a smoothed edge
            // and anything still fading in are left out.
            if (v.col != colour) continue;
            d.vertices++;
            if (d.first < 0) d.first = order;
            d.last = order;
            d.bounds = {std::min(d.bounds.x0, v.pos.x), std::min(d.bounds.y0, v.pos.y),
                        std::max(d.bounds.x1, v.pos.x), std::max(d.bounds.y1, v.pos.y)};
        }
    }
    return d;
}

constexpr ImU32 kRed = IM_COL32(255, 0, 0, 255);
constexpr ImU32 kGreen = IM_COL32(0, 255, 0, 255);

using DrawTest = UiWorld;

TEST_F(DrawTest, WidgetsAreDrawnInTheirRectanglesAtEveryWindowSize) {
    load(kPanel);
    for (Vec2 window : {Vec2(1280, 720), Vec2(2400, 1080)}) {
        SCOPED_TRACE(window.x);
        ui.setScreenSize(static_cast<int>(window.x), static_cast<int>(window.y));
        frame();
        Drawn red = verticesOf(*ui.drawData(), kRed);
        // The layout scales by window height over 720: at 2400x1080 the margin is 40 * 1.5 = 60,
        // so the panel spans 60..2340 by 60..1020.
        float margin = 40 * window.y / 720;
        EXPECT_EQ(red.bounds, (ScreenRect{margin, margin, window.x - margin, window.y - margin}));
        EXPECT_EQ(ui.drawData()->DisplaySize.x, window.x);
    }
}

TEST_F(DrawTest, HiddenWidgetsAreNotDrawn) {
    load(kPanel);
    frame();
    // Without this the zero count after hiding could pass because the panel was never drawn at
    // all.
    ASSERT_GT(verticesOf(*ui.drawData(), kRed).vertices, 0);
    object("Panel").setActive(false);
    frame();
    EXPECT_EQ(verticesOf(*ui.drawData(), kRed).vertices, 0);
    EXPECT_GT(verticesOf(*ui.drawData(), kGreen).vertices, 0) << "the label is still up";
}

TEST_F(DrawTest, ALabelDrawsOneQuadPerVisibleGlyph) {
    load(kPanel);
    frame();
    // The later check uses the difference from this count. From "AB" to "AB CD" adds C and D, 2 *
    // 4 = 8 vertices, while the space adds none.
    int two = verticesOf(*ui.drawData(), kGreen).vertices;
    component<Text>("Label").setText("AB CD");
    frame();
    EXPECT_EQ(verticesOf(*ui.drawData(), kGreen).vertices - two, 8)
        << "two more glyphs, four corners each";
}

// Rounded shapes are a few quads of the atlas's disc over exactly their box, not fans of thin
// triangles with a smoothed rim: the rasteriser's cost follows the pixels shown.
TEST_F(DrawTest, RoundedPanelsAndRoundButtonsAreAFewQuadsOverTheirBox) {
    // `corner` is the radius in the same units as `size`, and `quads` the number of rectangles
    // expected. A middle row or column remains only where the side is longer than twice the
    // radius: 80 - 2 * 20 = 40 for "rounded", 80 - 2 * 40 = 0 for "pill".
    struct Case {
        const char* name;
        const char* size;
        float corner;
        int quads;
    };
    const Case cases[] = {
        // A round button: the disc itself.
        {"round", "[160, 160]", 80, 1},
        // A panel with rounded corners: the disc's quarters, the rim's middle, its centre.
        {"rounded", "[300, 80]", 20, 9},
        // A pill, its corners half its height: no middle row, so the rows above and below.
        {"pill", "[300, 80]", 40, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(std::string(R"([{"name": "Shape", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "position": [100, 100], "size": )") +
             c.size + R"(}, {"type": "Image", "color": "#ff0000", "cornerRadius": )" +
             std::to_string(c.corner) + "}]}]");
        frame();
        Drawn red = verticesOf(*ui.drawData(), kRed);
        // Four per quad holds only if neighbouring quads share no vertices; extra rim vertices in
        // the same colour would break it too.
        EXPECT_EQ(red.vertices, 4 * c.quads);
        Vec2 size = object("Shape").getComponent<RectTransform>()->rectSize();
        // The top-left pivot puts the box's corner at (100, 100), so "rounded" must span 100..400
        // by 100..180.
        EXPECT_EQ(red.bounds, (ScreenRect{100, 100, 100 + size.x, 100 + size.y}));
    }
}

// A touch zone drawn by its rim covers its box's edge, not the half of the screen inside.
TEST_F(DrawTest, AnOutlinedImageCoversOnlyItsRim) {
    load(R"([{"name": "Zone", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0]},
        {"type": "Image", "color": "#ff0000", "cornerRadius": 24, "outline": 4}]}])");
    frame();
    const ImDrawData& data = *ui.drawData();
    // Sums triangle areas, because bounds alone can't tell a rim from a fill: both reach the same
    // edges.
    double area = 0;
    ScreenRect bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
            const ImDrawVert* v[3] = {&list.VtxBuffer[list.IdxBuffer[i]],
                                      &list.VtxBuffer[list.IdxBuffer[i + 1]],
                                      &list.VtxBuffer[list.IdxBuffer[i + 2]]};
            // The triangle is judged by its first vertex, so one that fades out from a red corner
            // may count in full.
            if (v[0]->col != kRed) continue;
            // Half the cross product of two sides is the area; `abs` drops the sign, which depends
            // on the winding.
            area += std::abs((v[1]->pos.x - v[0]->pos.x) * (v[2]->pos.y - v[0]->pos.y) -
                             (v[2]->pos.x - v[0]->pos.x) * (v[1]->pos.y - v[0]->pos.y)) /
                    2;
            for (const ImDrawVert* p : v)
                bounds = {std::min(bounds.x0, p->pos.x), std::min(bounds.y0, p->pos.y),
                          std::max(bounds.x1, p->pos.x), std::max(bounds.y1, p->pos.y)};
        }
    }
    ASSERT_GT(area, 0);
    // The zone is 640x720, so the limit is 23040 square pixels. A rim 4 wide takes about 2 * (640
    // + 720) * 4 = 10880, a fill 460800.
    EXPECT_LT(area, 640.0 * 720 * 0.05) << "a rim, not a fill";
    EXPECT_GE(bounds.x0, -0.5f);
    EXPECT_LE(bounds.x1, 640.5f) << "inside the zone";
    EXPECT_LE(bounds.y1, 720.5f);
}

TEST_F(DrawTest, AButtonLooksHoveredUnderTheMouseAndPressedUnderAFinger) {
    load(R"([{"name": "Play", "components": [
      {"type": "RectTransform", "size": [200, 100]}, {"type": "Image", "color": "#ffffff"},
      {"type": "Button", "normalColor": "#0000ff", "highlightedColor": "#ff0000", "pressedColor": "#00ff00"}]}])");
    frame();
    EXPECT_GT(verticesOf(*ui.drawData(), IM_COL32(0, 0, 255, 255)).vertices, 0) << "at rest";
    // A move with no press before it acts as a mouse hovering. (640, 360) is the middle of the
    // screen, where the button sits.
    input.pointerMove(0, {640, 360});
    frame();
    EXPECT_GT(verticesOf(*ui.drawData(), kRed).vertices, 0) << "the mouse is over it";
    input.pointerDown(0, {640, 360});
    frame();
    EXPECT_GT(verticesOf(*ui.drawData(), kGreen).vertices, 0) << "held down";
    // The pointer is still down here: the button returns to its resting colour on leaving, without
    // waiting for the release.
    input.pointerMove(0, {100, 100});
    frame();
    EXPECT_GT(verticesOf(*ui.drawData(), IM_COL32(0, 0, 255, 255)).vertices, 0)
        << "the press slid off";
}

TEST_F(DrawTest, DrawCommandsUseTheFontTextureTheRendererUploaded) {
    UiSystem::FontAtlas atlas = ui.fontAtlas();
    ASSERT_NE(atlas.rgba, nullptr);
    EXPECT_GE(atlas.width, 512);
    // Set before the frame, as the commands carry the texture handle. 42 is an arbitrary number
    // that is easy to recognise in them.
    ui.setFontTexture(42);
    load(kPanel);
    frame();
    const ImDrawData& data = *ui.drawData();
    int commands = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        for (const ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cmd.TextureId), 42u);
            commands++;
        }
    }
    // With no commands the loop above would check nothing and still pass.
    EXPECT_GT(commands, 0);
}

TEST_F(DrawTest, OverlaysAndTheToastAreDrawnAboveTheWidgets) {
    load(kPanel);
    OverlayContent content;
    content.fullScreen = false;
    content.background = {0, 0, 1, 1};
    ui.showOverlay(content);
    toast.showLong("Saved");
    frame();
    Drawn panel = verticesOf(*ui.drawData(), kRed);
    Drawn box = verticesOf(*ui.drawData(), IM_COL32(0, 0, 255, 255));
    ASSERT_GT(box.vertices, 0);
    // The earliest blue vertex comes after the latest red one, so no part of the panel can cover
    // the box.
    EXPECT_GT(box.first, panel.last);
    // 320x50 in the middle, give or take the half pixel of its smoothed edge.
    EXPECT_NEAR(box.bounds.x0, 480, 1);
    // Centred on 1280x720: x from (1280 - 320) / 2 = 480 to 800, y from (720 - 50) / 2 = 335 to
    // 385.
    EXPECT_NEAR(box.bounds.y0, 335, 1);
    EXPECT_NEAR(box.bounds.x1, 800, 1);
    EXPECT_NEAR(box.bounds.y1, 385, 1);

    frame(60);  // the toast has faded in
    // Matches the toast's colour at its full alpha of 230. Earlier in the fade the alpha differs
    // and `verticesOf` would find nothing.
    Drawn toastBox = verticesOf(*ui.drawData(), IM_COL32(51, 51, 51, 230));
    ASSERT_GT(toastBox.vertices, 0);
    EXPECT_GT(toastBox.first, panel.last);
    EXPECT_GT(toastBox.bounds.y0, 360) << "in the lower part of the screen";

    // With nothing clipped, the widgets, the overlay and the toast go to the screen in one draw.
    int commands = 0;
    // Empty commands are skipped, since ImGui can leave some in a list and they draw nothing.
    // ImGui merges neighbouring commands only when their texture and clip rectangle agree, so a
    // single one means all three layers share both.
    for (int l = 0; l < ui.drawData()->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : ui.drawData()->CmdLists[l]->CmdBuffer)
            commands += cmd.ElemCount > 0;
    EXPECT_EQ(commands, 1);
}

}  // namespace
}  // namespace engine::testing
