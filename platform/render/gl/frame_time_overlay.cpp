#include "platform/render/gl/frame_time_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <numeric>

namespace engine::gl {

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

    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("frame times", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::Text("%.1f fps   frame %.2f ms (worst %.2f)", average > 0 ? 1000.0f / average : 0.0f,
                average, worst);
    ImGui::Text("render cpu %.2f ms   busy %.2f ms   scale %.2f", stats.cpuMilliseconds,
                stats.busyMilliseconds, stats.renderScale);
    ImGui::Text("draws %d (shadow %d)   triangles %lld", stats.drawCalls, stats.shadowDrawCalls,
                static_cast<long long>(stats.triangles));
    ImGui::Text("objects %d drawn %d   instanced %d merged %d   updates %d", stats.objects,
                stats.objectsDrawn, stats.instancedGroups, stats.mergedBatches,
                stats.bufferUpdates);
    ImGui::PlotLines("##frames", ordered.data(), static_cast<int>(ordered.size()), 0, nullptr, 0.0f,
                     std::max(34.0f, worst), ImVec2(300, 48));
    ImGui::End();
}

}  // namespace engine::gl
