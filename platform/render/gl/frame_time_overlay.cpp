#include "platform/render/gl/frame_time_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <numeric>

namespace engine::gl {

FrameTimeOverlay::FrameTimeOverlay() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();
    ImGui::SetCurrentContext(previous);
}

FrameTimeOverlay::~FrameTimeOverlay() { ImGui::DestroyContext(m_context); }

ImDrawData* FrameTimeOverlay::buildOverlay(int width, int height) {
    m_history[static_cast<std::size_t>(m_next)] = static_cast<float>(m_stats.frameMilliseconds);
    m_next = (m_next + 1) % static_cast<int>(m_history.size());
    std::array<float, 120> ordered;
    for (std::size_t i = 0; i < ordered.size(); ++i) ordered[i] = m_history[(m_next + i) % m_history.size()];
    float average = std::accumulate(ordered.begin(), ordered.end(), 0.0f) / static_cast<float>(ordered.size());
    float worst = *std::max_element(ordered.begin(), ordered.end());

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = m_stats.frameMilliseconds > 0 ? static_cast<float>(m_stats.frameMilliseconds / 1000) : 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("frame times", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::Text("%.1f fps   frame %.2f ms (worst %.2f)", average > 0 ? 1000.0f / average : 0.0f, average, worst);
    ImGui::Text("render cpu %.2f ms", m_stats.cpuMilliseconds);
    ImGui::Text("draws %d (shadow %d)   triangles %lld", m_stats.drawCalls, m_stats.shadowDrawCalls,
                static_cast<long long>(m_stats.triangles));
    ImGui::Text("objects %d drawn %d   instanced %d merged %d   updates %d", m_stats.objects, m_stats.objectsDrawn,
                m_stats.instancedGroups, m_stats.mergedBatches, m_stats.bufferUpdates);
    ImGui::PlotLines("##frames", ordered.data(), static_cast<int>(ordered.size()), 0, nullptr, 0.0f,
                     std::max(34.0f, worst), ImVec2(300, 48));
    ImGui::End();
    ImGui::Render();
    return ImGui::GetDrawData();
}

}  // namespace engine::gl
