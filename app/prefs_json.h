#pragma once

#include <string>

namespace engine {
class Prefs;
}

namespace game {

// Every saved key as one JSON object on one line, keys sorted: ints as JSON integers, floats
// always with a decimal point (3.0), strings as JSON strings. A float that JSON cannot hold
// (infinite) is written as null.
std::string prefsJson(const engine::Prefs& prefs);

}  // namespace game
