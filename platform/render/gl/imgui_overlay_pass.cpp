/*
 * Draws ImGui-based overlays through one OpenGL backend that lives in a context of its own. Other
 * drawers supply finished draw data and a font atlas, which is uploaded here as a texture; drawOwn
 * builds and renders a window inside the private context. init() must succeed first, and
 * beginFrame() comes before the frame's draws.
 */
#include "platform/render/gl/imgui_overlay_pass.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "platform/render/gl/gl_program.h"

namespace engine::gl {

namespace {

// Makes a context current for one block and restores the previous one on every way out, so
// callers' own ImGui use is undisturbed.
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

ImGuiOverlayPass::ImGuiOverlayPass() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();
    ImGui::SetCurrentContext(previous);
}

ImGuiOverlayPass::~ImGuiOverlayPass() {
    for (Atlas& a : m_atlases) glDeleteTextures(1, &a.texture);
    {
        // The backend keeps its data in the context, so it is shut down with that context current
        // and before it is destroyed.
        ContextScope scope(m_context);
        if (m_initialised) ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui::DestroyContext(m_context);
}

bool ImGuiOverlayPass::init() {
    ContextScope scope(m_context);
    m_initialised = ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
    return m_initialised;
}

void ImGuiOverlayPass::beginFrame() {
    ContextScope scope(m_context);
    ImGui_ImplOpenGL3_NewFrame();
}

void ImGuiOverlayPass::draw(OverlayDrawer& drawer, int width, int height) {
    OverlayDrawer::FontAtlas atlas = drawer.fontAtlas();
    Atlas* known = nullptr;
    for (Atlas& a : m_atlases) {
        if (a.drawer == &drawer) known = &a;
    }
    // Changes are noticed by pixel pointer and size, not by content, so new pixels need a new
    // buffer to be uploaded.
    bool changed = !known || known->pixels != atlas.rgba || known->width != atlas.width ||
                   known->height != atlas.height;
    if (changed && atlas.rgba && atlas.width > 0 && atlas.height > 0) {
        if (!known) {
            m_atlases.push_back({&drawer, nullptr, 0, 0, 0});
            // Taken after push_back, which may move the entries.
            known = &m_atlases.back();
            glGenTextures(1, &known->texture);
        }
        known->pixels = atlas.rgba;
        known->width = atlas.width;
        known->height = atlas.height;
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, known->texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width, atlas.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, atlas.rgba);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        // Handed over before the draw data is requested, so the drawer can refer to the texture in
        // it.
        drawer.setFontTexture(known->texture);
    }
    const ImDrawData* data = drawer.overlayDrawData(width, height);
    if (!data || !data->Valid || !m_initialised) return;
    ContextScope scope(m_context);
    // The backend only reads the data; its signature predates const.
    ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(data));
}

void ImGuiOverlayPass::drawOwn(const std::function<void()>& build, int width, int height,
                               float deltaSeconds) {
    if (!m_initialised) return;
    ContextScope scope(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui needs a positive time step, so a zero or negative one becomes a sixtieth of a second.
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60;
    ImGui::NewFrame();
    build();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Entries are matched by address, so a drawer must be forgotten before it goes away; a new one at
// the same address would inherit its texture.
void ImGuiOverlayPass::forget(OverlayDrawer& drawer) {
    for (auto it = m_atlases.begin(); it != m_atlases.end(); ++it) {
        if (it->drawer != &drawer) continue;
        glDeleteTextures(1, &it->texture);
        m_atlases.erase(it);
        return;
    }
}

}  // namespace engine::gl
