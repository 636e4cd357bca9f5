/*
 * Formats a float with std::to_chars; 32 characters hold any shortest float, so the error code is
 * not consulted.
 */
#include "game/level/number_format.h"

#include <charconv>

namespace game {

std::string generalNumber(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace game
