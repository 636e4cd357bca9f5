/*
 * Forwards the renderer's calls to the UI system, which it holds by reference and which must
 * outlive it.
 */
#include "app/ui_overlay.h"

#include "platform/ui/ui_system.h"

namespace game {

engine::OverlayDrawer::FontAtlas UiOverlay::fontAtlas() {
    auto atlas = m_ui.fontAtlas();
    return {atlas.rgba, atlas.width, atlas.height};
}

void UiOverlay::setFontTexture(std::uintptr_t textureId) { m_ui.setFontTexture(textureId); }

const ImDrawData* UiOverlay::overlayDrawData(int width, int height) {
    // Set before the draw data is fetched.
    m_ui.setScreenSize(width, height);
    return m_ui.drawData();
}

}  // namespace game
