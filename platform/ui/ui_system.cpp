/*
 * Lays out the scene's screen widgets, passes input to them and turns the result into Dear ImGui
 * draw data, using an ImGui context of its own. Each step that calls ImGui makes that context
 * current and afterwards puts back the caller's. The input step and the draw step share one
 * layout, rebuilt whenever clicks or frame hooks may have made it stale. Drawing happens on
 * demand, once per frame count, going from widgets through extra drawing to overlays, focus and
 * toast.
 */
#include "platform/ui/ui_system.h"

#include <imgui.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/toast/toast.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_font_loader.h"
#include "platform/ui/ui_painter.h"

namespace engine {

namespace {

constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";
constexpr float kToastTextSize = 26;  // reference pixels

void drawToast(UiPainter& p, const Toast& toast, const CanvasSize& c) {
    const std::string* text = toast.current();
    if (!text) return;
    float k = c.scale;
    // Fade in and out over the first and last tenth of its time.
    double t = toast.currentProgress();
    // The nearer end of the toast's time sets the fade: at t = 0.05 or 0.95 this gives 0.5, and
    // from 0.1 to 0.9 it is clamped to 1.
    float alpha = static_cast<float>(std::clamp(std::min(t, 1 - t) * 10, 0.0, 1.0));
    float size = kToastTextSize * k;
    float maxWidth = c.pixels.x * 0.7f;
    Vec2 m = p.measure(*text, size, maxWidth);
    Vec2 pad{28 * k, 16 * k};
    float cx = c.pixels.x * 0.5f;
    float bottom = c.pixels.y * 0.88f;
    // The bottom edge is fixed, so a toast that wraps onto more lines grows upwards.
    ScreenRect box{cx - m.x * 0.5f - pad.x, bottom - m.y - 2 * pad.y, cx + m.x * 0.5f + pad.x,
                   bottom};
    p.fillRect(box, {0.2f, 0.2f, 0.2f, 0.9f * alpha}, box.height() * 0.5f);
    ScreenRect inner{box.x0 + pad.x, box.y0 + pad.y, box.x1 - pad.x, box.y1 - pad.y};
    p.text(inner, *text, size, {1, 1, 1, alpha}, TextAlignment::Center, true);
}

}  // namespace

UiSystem::UiSystem(Engine& engine, Input& input)
    : m_engine(engine), m_input(input), m_fonts(std::make_unique<UiFonts>()) {
    // If no context was current, the new one stays current at the end; otherwise the caller's is
    // restored.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::string font =
        m_engine.contentDir().empty() ? std::string() : m_engine.contentDir() + "/" + kFontFile;
    std::error_code ec;
    // The error-code overload reports a bad path as false instead of throwing.
    if (!std::filesystem::is_regular_file(font, ec)) font.clear();
    loadUiFonts(*io.Fonts, *m_fonts, font, "content/" + std::string(kFontFile), m_engine.log());
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the atlas now, before the first frame needs it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::SetCurrentContext(previous ? previous : m_context);

    m_engine.addSystem(*this);
}

// The context goes while m_fonts, which holds the font file's bytes, is still alive. The previous
// context is restored only if it is not the one just destroyed.
UiSystem::~UiSystem() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(m_context);
    if (previous != m_context) ImGui::SetCurrentContext(previous);
}

void UiSystem::setScreenSize(int width, int height) {
    // A window of zero size, such as a minimised one, is kept as 1×1.
    m_screen = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

void UiSystem::beforeUpdate() {
    m_layout.build(m_engine.scene(), canvas());
    m_dispatch.run(m_engine, m_input, m_layout, m_overlays, m_engine.time().unscaledDeltaTime);
    // The pointers' clicks may have changed what is shown.
    m_layout.build(m_engine.scene(), canvas());
    m_focus.run(m_input, m_layout, m_overlays, m_engine.time().unscaledDeltaTime);
}

void UiSystem::sceneUnloading() { m_dispatch.cancelAll(m_input); }

std::optional<ScreenRect> UiSystem::screenRectOf(const GameObject& object) {
    int n = m_layout.find(object);
    if (n < 0) return std::nullopt;
    // This is the whole rectangle, not cut to the node's clip, so part of it may be out of sight.
    return m_layout.nodes()[static_cast<std::size_t>(n)].screen;
}

std::optional<ScreenRect> UiSystem::overlayButtonRect(OverlayId id, std::size_t button) const {
    // Placement is worked out afresh for the current canvas, so this does not depend on the
    // overlay having been painted.
    for (const auto& p : m_overlays.place(canvas())) {
        if (p.id != id) continue;
        if (button >= p.buttons.size() || p.buttons[button].empty()) return std::nullopt;
        return p.buttons[button];
    }
    return std::nullopt;
}

UiSystem::FontAtlas UiSystem::fontAtlas() const {
    FontAtlas a;
    unsigned char* pixels = nullptr;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &a.width, &a.height);
    ImGui::SetCurrentContext(previous);
    // The pixels still belong to the atlas; callers must not free them.
    a.rgba = pixels;
    return a;
}

void UiSystem::setFontTexture(std::uintptr_t textureId) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(textureId));
    ImGui::SetCurrentContext(previous);
}

const ImDrawData* UiSystem::drawData() {
    if (m_drawnFrame != m_engine.time().frameCount) buildDrawLists();
    return m_drawData;
}

void UiSystem::buildDrawLists() {
    // Marked before drawing, so a drawData() call from the extra drawing cannot start a second
    // build inside this one.
    m_drawnFrame = m_engine.time().frameCount;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(m_screen.x, m_screen.y);
    // ImGui asserts on a time step of zero, hence the small floor.
    io.DeltaTime = std::max(m_engine.time().unscaledDeltaTime, 1e-4f);
    ImGui::NewFrame();

    m_layout.build(m_engine.scene(), canvas());
    UiPainter widgets(*ImGui::GetBackgroundDrawList(), *m_fonts);
    ScreenRect clip{0, 0, m_screen.x, m_screen.y};
    bool clipped = false;
    for (const UiNode& n : m_layout.nodes()) {
        if (n.elementCount == 0 || n.screen.intersect(n.clip).empty()) continue;
        // At most one clip is pushed at a time, and neighbours with equal clips share it. For
        // clips screen, A, A, screen, A is pushed once, then popped for a pushed screen clip,
        // which the pop after the loop removes.
        if (!(n.clip == clip)) {
            if (clipped) widgets.popClip();
            widgets.pushClip(n.clip);
            clipped = true;
            clip = n.clip;
        }
        UiBox box{n.screen, std::abs(n.k.y),
                  n.selectable ? n.selectable->tint() : Color{1, 1, 1, 1}};
        for (UiElement* e : m_layout.elements(n)) e->paint(widgets, box);
    }
    if (clipped) widgets.popClip();

    if (m_extraDrawing) m_extraDrawing();

    // One list for everything unless ImGui windows come between: one draw and one upload.
    UiPainter top(
        m_extraDrawing ? *ImGui::GetForegroundDrawList() : *ImGui::GetBackgroundDrawList(),
        *m_fonts);
    // Later shapes cover earlier ones in the same list, so the toast ends up on top.
    m_overlays.paint(top, canvas());
    m_focus.paint(top, m_layout, m_overlays);
    if (const Toast* toast = m_engine.service<Toast>()) drawToast(top, *toast, canvas());

    ImGui::Render();
    // The context owns this data, so the pointer must not outlive this object.
    m_drawData = ImGui::GetDrawData();
    ImGui::SetCurrentContext(previous ? previous : m_context);
}

}  // namespace engine
