#pragma once

// The one way JSON text from outside enters the program: scene files, content records, the
// deployment settings and scenario values all parse through here, so a hostile file meets
// the same limits everywhere. Everything downstream (describing a value, dumping it, reading
// it through a field table) recurses over the value, so its depth is bounded at the door.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/field_traits.h"
#include "platform/core/result.h"

namespace engine {

// Deeper than any content we write (scenes nest objects about ten levels), far below what
// recursion over a value can take on a small thread stack.
inline constexpr int kMaxJsonDepth = 64;

// Why `text` is not acceptable JSON, with its place ("parse error at line 1, column 14: …",
// "nested deeper than 64 levels at line 3, column 7"); nothing when it is.
std::optional<std::string> jsonTextFault(std::string_view text);

// `text` as JSON, or "FILE: not valid JSON: why, at line L, column C".
Result<Json> parseJsonText(std::string_view text, const std::string& file);

// `text` as JSON when it is acceptable JSON, else nothing (a scenario value that may also be
// a bare word).
std::optional<Json> tryJsonText(std::string_view text);

}  // namespace engine
