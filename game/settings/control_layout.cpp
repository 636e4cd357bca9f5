/*
 * Polls the saved control settings each frame and rearranges the pads only when the outcome
 * differs from what is shown. Each mirrored group's placement is recorded at start, and every
 * arrangement is worked out from that record, so switching hands back and forth adds up no error.
 */
#include "game/settings/control_layout.h"

#include "game/level/saved_progress.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/rect_transform.h"

namespace game {

void ControlLayout::describe(ComponentTable<ControlLayout>& t) {
    t.field("buttonsPad", &ControlLayout::buttonsPad);
    t.field("splitPad", &ControlLayout::splitPad);
    t.field("steering", &ControlLayout::steering);
    t.field("mirrored", &ControlLayout::mirrored);
}

void ControlLayout::onStart() {
    // One placement per entry, in the order of `mirrored`, because arrange pairs the two lists by
    // index.
    m_original.clear();
    for (const auto& r : mirrored)
        m_original.push_back({r->anchorMin, r->anchorMax, r->pivot, r->position});
}

void ControlLayout::onUpdate() {
    // Two reads of memory a frame: the pause panel's settings take effect the moment it closes.
    int layout = std::clamp(prefs().getInt(saved::kSettingsControls), 0, 2);
    const auto* input = engine().service<Input>();
    // Tilt saved on a device that reports no orientation steers by buttons.
    if (layout == static_cast<int>(ControlScheme::Tilt) && !(input && input->tiltAvailable()))
        layout = static_cast<int>(ControlScheme::Buttons);
    int leftHanded = prefs().getInt(saved::kSettingsLeftHanded) == 1 ? 1 : 0;
    // The layout compared is the one after the tilt fallback, so a change in tilt availability
    // also rearranges the controls. The shown values start at -1, which neither setting can yield,
    // so the first update always arranges.
    if (layout == m_shownLayout && leftHanded == m_shownLeftHanded) return;
    m_shownLayout = layout;
    m_shownLeftHanded = leftHanded;
    arrange(static_cast<ControlScheme>(layout), leftHanded == 1);
}

void ControlLayout::arrange(ControlScheme layout, bool leftHanded) {
    buttonsPad->setActive(layout != ControlScheme::Split);
    splitPad->setActive(layout == ControlScheme::Split);
    for (const auto& o : steering) o->setActive(layout != ControlScheme::Tilt);
    for (std::size_t i = 0; i < mirrored.size() && i < m_original.size(); ++i) {
        RectTransform& r = *mirrored[i];
        Placement p = m_original[i];
        if (leftHanded) {
            // Mirrors about the parent's vertical centre line. Minimum and maximum trade places so
            // that the minimum stays the smaller: anchors 0.1 to 0.4 become 0.6 to 0.9. The
            // position is an offset, so it only changes sign.
            p = {{1 - p.anchorMax.x, p.anchorMin.y},
                 {1 - p.anchorMin.x, p.anchorMax.y},
                 {1 - p.pivot.x, p.pivot.y},
                 {-p.position.x, p.position.y}};
        }
        r.anchorMin = p.anchorMin;
        r.anchorMax = p.anchorMax;
        r.pivot = p.pivot;
        r.position = p.position;
    }
}

}  // namespace game
