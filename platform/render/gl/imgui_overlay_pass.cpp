#include "platform/render/gl/imgui_overlay_pass.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "platform/render/gl/gl_program.h"
#include "platform/render/overlay_drawer.h"

namespace engine::gl {

namespace {

class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : m_previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(m_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* m_previous;
};

}  // namespace

ImGuiOverlayPass::~ImGuiOverlayPass() {
    for (const Entry& e : m_entries) {
        ContextScope scope(e.context);
        ImGui_ImplOpenGL3_Shutdown();
    }
}

void ImGuiOverlayPass::draw(OverlayDrawer& drawer, int width, int height) {
    ImGuiContext* context = drawer.imguiContext();
    if (!context) return;
    ContextScope scope(context);
    Entry* entry = nullptr;
    for (Entry& e : m_entries) {
        if (e.drawer == &drawer) entry = &e;
    }
    if (entry && entry->context != context) {
        // The drawer replaced its context; the old one's backend data went with it.
        *entry = Entry{&drawer, context};
        ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
    }
    if (!entry) {
        ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
        m_entries.push_back({&drawer, context});
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImDrawData* data = drawer.buildOverlay(width, height);
    if (data && data->Valid) ImGui_ImplOpenGL3_RenderDrawData(data);
}

void ImGuiOverlayPass::forget(OverlayDrawer& drawer) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->drawer != &drawer) continue;
        ContextScope scope(it->context);
        ImGui_ImplOpenGL3_Shutdown();
        m_entries.erase(it);
        return;
    }
}

}  // namespace engine::gl
