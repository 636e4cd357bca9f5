#pragma once

#include "platform/ui/ui_enum_field.h"

namespace engine {

// The pictures an image can show, drawn as vector shapes so no image files are needed.
enum class Icon {
    None,
    Lock,
    Coin,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Pause,
    Play,
    Camera,
    Reset,
    Star,
    Close,
    Check,
    Home,
    Video,
    Trophy,
    Gear,
    Lift,  // a car under an up arrow: back onto the road
};

template <>
struct EnumNames<Icon> {
    static constexpr std::array<std::pair<Icon, const char*>, 19> kNames{{
        {Icon::None, "none"},
        {Icon::Lock, "lock"},
        {Icon::Coin, "coin"},
        {Icon::ArrowLeft, "arrow_left"},
        {Icon::ArrowRight, "arrow_right"},
        {Icon::ArrowUp, "arrow_up"},
        {Icon::ArrowDown, "arrow_down"},
        {Icon::Pause, "pause"},
        {Icon::Play, "play"},
        {Icon::Camera, "camera"},
        {Icon::Reset, "reset"},
        {Icon::Star, "star"},
        {Icon::Close, "close"},
        {Icon::Check, "check"},
        {Icon::Home, "home"},
        {Icon::Video, "video"},
        {Icon::Trophy, "trophy"},
        {Icon::Gear, "gear"},
        {Icon::Lift, "lift"},
    }};
};

}  // namespace engine
