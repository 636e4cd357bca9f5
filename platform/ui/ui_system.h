#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/system.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/overlay.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/ui_layout.h"

struct ImDrawData;
struct ImGuiContext;

namespace engine {

class GameObject;
class Input;
struct UiFonts;

// The screen layer: lays the widgets out for the window, hands them the frame's fingers, and
// draws them, the overlays and the toast into draw lists that the renderer puts over the 3D
// scene.
//
// When things happen in the frame: the fingers are handed to the widgets in the systems'
// before-update step, after the physics steps and before the start and per-frame hooks, so a
// button press and the held driving controls are seen by that frame's hooks. The draw lists
// are built on the first call of drawData() after the frame's hooks (the renderer asks for
// them at the end of the frame), from the scene as it is then.
class UiSystem : public System {
  public:
    // Registers itself with the engine (as a system and as the UiSystem service); it must
    // outlive the engine's frames and be destroyed before the engine. The font is
    // content/fonts/DejaVuSans.ttf; without it a built-in font is used and a line is logged.
    UiSystem(Engine& engine, Input& input);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The window's drawable size in pixels (1280×720 until told otherwise).
    void setScreenSize(int width, int height);
    Vec2 screenSize() const { return m_screen; }
    // 1 (the default) keeps the reference height on screen, 0 the reference width.
    void setMatchWidthOrHeight(float match) { m_match = match; }
    CanvasSize canvas() const { return CanvasSize::of(m_screen, m_match); }

    OverlayId showOverlay(OverlayContent content) { return m_overlays.show(std::move(content)); }
    void closeOverlay(OverlayId id) { m_overlays.close(id); }
    // The overlay to change while it is up (text of a countdown, a button that appears); null
    // once closed.
    OverlayContent* overlay(OverlayId id) { return m_overlays.find(id); }
    bool overlayShown(OverlayId id) { return m_overlays.find(id) != nullptr; }
    std::vector<OverlayId> overlays() const { return m_overlays.shown(); }
    std::optional<ScreenRect> overlayButtonRect(OverlayId id, std::size_t button) const;

    // Where a shown screen object is on the window, as of the last layout; nothing for hidden
    // objects and objects that are not on the screen layer.
    std::optional<ScreenRect> screenRectOf(const GameObject& object);
    const UiLayout& layout() const { return m_layout; }
    // The keyboard's and the controller's focus, moved in the same input step as the fingers.
    const FocusNavigator& focus() const { return m_focus; }

    // The draw lists of this frame (font texture: fontAtlas()). Valid until the next frame.
    const ImDrawData* drawData();
    struct FontAtlas {
        const unsigned char* rgba = nullptr;  // width × height × 4 bytes
        int width = 0;
        int height = 0;
    };
    FontAtlas fontAtlas() const;
    // The renderer's handle of the uploaded atlas; it comes back as the draw commands' texture.
    void setFontTexture(std::uintptr_t textureId);
    // Extra drawing with the UI's own Dear ImGui context, between its frame begin and end
    // (the frame-time overlay).
    void setExtraDrawing(std::function<void()> draw) { m_extraDrawing = std::move(draw); }

    void beforeUpdate() override;
    void sceneUnloading() override;

  private:
    void buildDrawLists();

    Engine& m_engine;
    Input& m_input;
    Vec2 m_screen{CanvasSize::kReferenceWidth, CanvasSize::kReferenceHeight};
    float m_match = 1;
    UiLayout m_layout;
    PointerDispatch m_dispatch;
    FocusNavigator m_focus;
    OverlayLayer m_overlays;
    ImGuiContext* m_context = nullptr;
    std::unique_ptr<UiFonts> m_fonts;
    std::function<void()> m_extraDrawing;
    std::uint64_t m_drawnFrame = UINT64_MAX;
    const ImDrawData* m_drawData = nullptr;
    Provided<UiSystem> m_provided{m_engine, this};
};

}  // namespace engine
