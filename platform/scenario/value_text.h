#pragma once

// Numbers and field values as scenario scripts write and print them.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole text must be the number; no blanks, no trailing characters, finite.
std::optional<double> parseNumber(std::string_view text);
std::optional<std::int32_t> parseInt32(std::string_view text);
std::optional<bool> parseBool(std::string_view text);

// The longest span of time a run or a script may ask for: as long as the most frames `frames`
// takes (a 32-bit count) last at 60 frames a second, about 414 days. Anything longer is a
// typo or an attack, and would keep a run going for good.
inline constexpr double kMaxSeconds = 2147483647.0 / 60.0;
inline constexpr const char* kSecondsExpected = "a number of seconds from 0 to 35791394";

// A number of seconds from 0 to kMaxSeconds.
std::optional<double> parseSeconds(std::string_view text);

// The shortest text that reads back as the same value (as a 32-bit float when the value is
// one), always with a decimal point or an exponent so that it reads as a float: 3.0, 0.1, 1e+20.
std::string formatFloat(double value);

// A field value as `print` shows it: strings without quotes, floats in their shortest form,
// arrays of numbers (vectors, colours) as "x y z", anything else as compact JSON.
std::string printValue(const nlohmann::json& value);

// Equal, with numbers within `tolerance` of each other (arrays and objects element by element).
bool valuesNear(const nlohmann::json& actual, const nlohmann::json& expected, double tolerance);

}  // namespace engine
