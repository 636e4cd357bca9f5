#pragma once

#include "platform/render/overlay_drawer.h"

namespace engine {
class UiSystem;
}

namespace game {

// Hands the screen widgets' draw lists to the window renderer, which draws them over the 3D
// scene at the framebuffer's size.
class UiOverlay final : public engine::OverlayDrawer {
  public:
    explicit UiOverlay(engine::UiSystem& ui) : m_ui(ui) {}
    FontAtlas fontAtlas() override;
    void setFontTexture(std::uintptr_t textureId) override;
    const ImDrawData* overlayDrawData(int width, int height) override;

  private:
    engine::UiSystem& m_ui;
};

}  // namespace game
