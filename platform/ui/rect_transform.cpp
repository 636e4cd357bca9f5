/*
 * Publishes a rectangle's layout inputs by name; the computed screen rectangle and size stay out
 * of the table.
 */
#include "platform/ui/rect_transform.h"

namespace engine {

void RectTransform::describe(ComponentTable<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("position", &RectTransform::position);
    t.field("size", &RectTransform::size);
}

}  // namespace engine
