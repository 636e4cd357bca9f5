#pragma once

#include "platform/ui/ui_enum_field.h"

namespace engine {

// Where a label's lines sit in its rectangle; each line is aligned on its own.
enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<TextAlignment, const char*>, 9> kNames{{
        {TextAlignment::TopLeft, "TopLeft"},
        {TextAlignment::Top, "Top"},
        {TextAlignment::TopRight, "TopRight"},
        {TextAlignment::Left, "Left"},
        {TextAlignment::Center, "Center"},
        {TextAlignment::Right, "Right"},
        {TextAlignment::BottomLeft, "BottomLeft"},
        {TextAlignment::Bottom, "Bottom"},
        {TextAlignment::BottomRight, "BottomRight"},
    }};
};

// 0 for left/top, 0.5 for the middle, 1 for right/bottom.
inline Vec2 alignmentFactors(TextAlignment a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
