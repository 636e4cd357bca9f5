#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace levelgen {

using Json = nlohmann::ordered_json;

// Scene JSON laid out for reading and for small diffs: short objects and arrays of numbers on
// one line, everything else one entry per line, two spaces per level.
std::string writeJson(const Json& json);

}  // namespace levelgen
