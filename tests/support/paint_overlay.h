/*
 * Gives tests real ImGui draw data through a context of its own, with a subclass supplying the
 * drawing in `paint`. The constructor and the calls that use ImGui make that context current, then
 * put back whichever was current before, so other ImGui users are undisturbed.
 */
#pragma once

#include <imgui.h>

#include <cstdint>

#include "platform/render/overlay_drawer.h"

namespace engine::test {

// An overlay as the UI builds one: its own ImGui context and font atlas; `paint` adds what the
// test wants drawn to each frame's lists.
class PaintOverlay : public OverlayDrawer {
  public:
    PaintOverlay() {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        m_context = ImGui::CreateContext();
        ImGui::SetCurrentContext(m_context);
        // Without a file name ImGui neither loads nor saves window settings, so no layout carries
        // over between runs.
        ImGui::GetIO().IniFilename = nullptr;
        // This also builds the atlas, which NewFrame needs. The pixels stay the atlas's property,
        // so m_pixels is not freed here.
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&m_pixels, &m_width, &m_height);
        ImGui::SetCurrentContext(previous);
    }
    ~PaintOverlay() override { ImGui::DestroyContext(m_context); }
    PaintOverlay(const PaintOverlay&) = delete;
    PaintOverlay& operator=(const PaintOverlay&) = delete;

    FontAtlas fontAtlas() override { return {m_pixels, m_width, m_height}; }
    void setFontTexture(std::uintptr_t id) override {
        texture = id;
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(m_context);
        ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(id));
        ImGui::SetCurrentContext(previous);
    }
    const ImDrawData* overlayDrawData(int width, int height) override {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(m_context);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        // A fixed step keeps ImGui's clock independent of real time.
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        paint(width, height);
        ImGui::Render();
        // The context owns this data, and it holds only until the next NewFrame.
        const ImDrawData* data = ImGui::GetDrawData();
        ImGui::SetCurrentContext(previous);
        return data;
    }

    std::uintptr_t texture = 0;  // the font texture the renderer handed over

  protected:
    virtual void paint(int width, int height) = 0;

  private:
    ImGuiContext* m_context = nullptr;
    unsigned char* m_pixels = nullptr;
    int m_width = 0, m_height = 0;
};

}  // namespace engine::test
