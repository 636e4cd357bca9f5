#pragma once

#include <string_view>

namespace engine {

// Whether `name` is a key as the window system names it, the names Input's keys go by ("Up",
// "W", "Space", "Escape", "F12", "Left Shift"). Letters are capitals: "w" names no key, and a
// script that holds it would hold nothing.
bool isKeyName(std::string_view name);

}  // namespace engine
