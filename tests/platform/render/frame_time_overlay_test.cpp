#include "platform/render/gl/frame_time_overlay.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>

namespace engine::gl {
namespace {

// The F3 panel built for windows from the smallest to the largest supported, as the overlay
// pass builds it (its own context, the display size set to the window's): everything it draws
// lies in its corner box, which the driving screen keeps empty.
TEST(FrameTimeOverlay, StaysInsideItsCornerBoxAtEveryWindowSize) {
    struct Case {
        const char* name;
        float width, height;
    };
    const Case cases[] = {
        {"800x480, the smallest", 800, 480},
        {"1280x720, the reference", 1280, 720},
        {"2560x1080, 21:9", 2560, 1080},
        {"2560x1440, the largest", 2560, 1440},
    };
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    FrameTimeOverlay overlay;
    FrameStats stats;
    stats.frameMilliseconds = 16.7;
    stats.drawCalls = 1234;
    stats.triangles = 987654;
    stats.objects = 4000;
    stats.objectsDrawn = 3999;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        io.DisplaySize = ImVec2(c.width, c.height);
        io.DeltaTime = 1.0f / 60;
        // Two frames: ImGui sizes a window's contents on the frame after it first appears.
        for (int frame = 0; frame < 2; ++frame) {
            ImGui::NewFrame();
            overlay.build(stats);
            ImGui::Render();
        }
        const float k = c.height / FrameTimeOverlay::kReferenceHeight;
        const float x0 = FrameTimeOverlay::kLeft * k, y0 = FrameTimeOverlay::kTop * k;
        const float x1 = x0 + FrameTimeOverlay::kWidth * k, y1 = y0 + FrameTimeOverlay::kHeight * k;
        const ImDrawData* data = ImGui::GetDrawData();
        int vertices = 0;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (int l = 0; l < data->CmdListsCount; ++l) {
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
                ++vertices;
                minX = std::min(minX, v.pos.x), minY = std::min(minY, v.pos.y);
                maxX = std::max(maxX, v.pos.x), maxY = std::max(maxY, v.pos.y);
            }
        }
        ASSERT_GT(vertices, 100) << "the text and the graph are drawn";
        // Give or take the window's whole-pixel placement and its border's smoothed edge.
        constexpr float kSlack = 2;
        EXPECT_GE(minX, x0 - kSlack);
        EXPECT_GE(minY, y0 - kSlack);
        EXPECT_LE(maxX, x1 + kSlack);
        EXPECT_LE(maxY, y1 + kSlack);
    }
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous);
}

}  // namespace
}  // namespace engine::gl
