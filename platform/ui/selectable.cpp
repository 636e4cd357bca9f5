/*
 * Picks one tint by priority, disabled before held before hovered, and clears both flags on
 * disable.
 */
#include "platform/ui/selectable.h"

namespace engine {

Color Selectable::tint() const {
    if (!interactable) return disabledColor;
    if (m_held) return pressedColor;
    if (m_hovered) return highlightedColor;
    return normalColor;
}

void Selectable::onDisable() {
    m_held = false;
    m_hovered = false;
}

}  // namespace engine
