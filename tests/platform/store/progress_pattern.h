#pragma once

#include <string>

#include "platform/store/prefs.h"

namespace engine::test {

// What the writer process stores at step `i`, so that the killed child's output can be
// checked value by value. The three types take turns so each one's path to disk is covered.
inline std::string progressKey(int i) { return "progress/" + std::to_string(i); }

inline Prefs::Value progressValue(int i) {
    switch (i % 3) {
        case 0:
            return i;
        case 1:
            return static_cast<float>(i) + 0.5f;
        default:
            return "step " + std::to_string(i);
    }
}

inline void writeProgress(Prefs& prefs, int i) {
    const Prefs::Value value = progressValue(i);
    if (const auto* n = std::get_if<std::int32_t>(&value)) {
        prefs.setInt(progressKey(i), *n);
    } else if (const auto* f = std::get_if<float>(&value)) {
        prefs.setFloat(progressKey(i), *f);
    } else {
        prefs.setString(progressKey(i), std::get<std::string>(value));
    }
}

}  // namespace engine::test
