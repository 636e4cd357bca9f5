#pragma once

#include "platform/core/component_table.h"
#include "platform/ui/ui_element.h"

namespace engine {

// A horizontal bar that fills from the left with its value. The value always lies within
// [minValue, maxValue] (either bound may be the larger) and is a whole number when
// `wholeNumbers` is set (halves round to even). When `interactable`, a press or drag on the
// bar sets the value under the finger.
class Slider : public UiElement {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = false;
    Color backgroundColor{0.15f, 0.15f, 0.15f, 1};
    Color fillColor{0.2f, 0.65f, 1, 1};
    Color handleColor{1, 1, 1, 0};  // fully transparent: no handle

    static void describe(ComponentTable<Slider>& t);

    // The value within the current range, even when the range changed since it was set.
    float value() const { return clampValue(m_value); }
    void setValue(float v) { m_value = clampValue(v); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool catchesPointer() const override { return interactable; }
    void paint(UiPainter& p, const UiBox& box) const override;

  private:
    float clampValue(float v) const;
    float m_value = 0;
};

}  // namespace engine
