#include "platform/render/gl/frame_time_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <numeric>

namespace engine::gl {

namespace {
// The widest line in pixels of ImGui's own 13-pixel font (36 glyphs of 7 pixels), which the
// text scale fits into the box.
constexpr float kWidestLine = 252;
constexpr float kPadding = 6;  // window pixels inside the box
}  // namespace

void FrameTimeOverlay::build(const FrameStats& stats) {
    m_history[static_cast<std::size_t>(m_next)] = static_cast<float>(stats.frameMilliseconds);
    m_next = (m_next + 1) % static_cast<int>(m_history.size());
    m_recorded = std::min(m_recorded + 1, static_cast<int>(m_history.size()));
    std::array<float, 120> ordered;
    for (std::size_t i = 0; i < ordered.size(); ++i)
        ordered[i] = m_history[(m_next + i) % m_history.size()];
    // Only the frames recorded so far count; the rest of the ring is still empty.
    auto recent = ordered.end() - m_recorded;
    float average = std::accumulate(recent, ordered.end(), 0.0f) / static_cast<float>(m_recorded);
    float worst = *std::max_element(recent, ordered.end());

    const float k = ImGui::GetIO().DisplaySize.y / kReferenceHeight;
    const ImVec2 box{kWidth * k, kHeight * k};
    ImGui::SetNextWindowPos(ImVec2(kLeft * k, kTop * k));
    ImGui::SetNextWindowSize(box);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPadding, kPadding));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 1));
    ImGui::Begin("frame times", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    ImGui::SetWindowFontScale(std::clamp((box.x - 2 * kPadding) / kWidestLine, 0.5f, 3.0f));
    ImGui::Text("%.1f fps  %.2f ms  worst %.1f", average > 0 ? 1000.0f / average : 0.0f, average,
                worst);
    ImGui::Text("cpu %.2f  busy %.2f  scale %.2f", stats.cpuMilliseconds, stats.busyMilliseconds,
                stats.renderScale);
    ImGui::Text("draws %d (shadow %d)  tris %lld", stats.drawCalls, stats.shadowDrawCalls,
                static_cast<long long>(stats.triangles));
    ImGui::Text("objects %d/%d  inst %d  merged %d", stats.objectsDrawn, stats.objects,
                stats.instancedGroups, stats.mergedBatches);
    // The graph takes what the text leaves of the box.
    float graph = box.y - ImGui::GetCursorPosY() - kPadding;
    if (graph > 4) {
        ImGui::PlotLines("##frames", ordered.data(), static_cast<int>(ordered.size()), 0, nullptr,
                         0.0f, std::max(34.0f, worst), ImVec2(box.x - 2 * kPadding, graph));
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
}

}  // namespace engine::gl
