/*
 * Converts script text to numbers and booleans, prints field values back as text, and compares
 * values with a tolerance. The parse functions answer nullopt unless the whole text fits.
 * printValue() sends floats through formatFloat() and calls itself for the elements of a numeric
 * array, and valuesNear() walks arrays and objects the same way. No function here keeps state
 * between calls.
 */
#include "platform/scenario/value_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

std::optional<double> parseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // One sign only: from_chars alone takes no '+', and "+-1" is no number.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error code catches text that is no number and values out of range such as 1e999, the end
    // pointer catches leftovers as in "12px", and isfinite() refuses "inf" and "nan", which
    // from_chars reads as numbers.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseSeconds(std::string_view text) {
    auto s = parseNumber(text);
    // Relies on parseNumber() refusing NaN, which would slip past both comparisons.
    if (!s || *s < 0 || *s > kMaxSeconds) return std::nullopt;
    return s;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // One sign only: from_chars alone takes no '+', and "+-1" is no number.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1.5" stops at the dot and is refused, and 2147483648 is refused as out of range instead of
    // wrapping.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> parseBool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::string formatFloat(double value) {
    // Handled first, as the ending added below would turn these into "nan.0" and "inf.0". NaN is
    // the one value that differs from itself.
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    if (value == 0) value = 0;  // -0.0 reads as a surprise in a vector and means the same
    char buffer[64];
    const auto asFloat = static_cast<float>(value);
    std::to_chars_result r;
    // A 32-bit 0.1 widened to double would print as 0.10000000149011612. When the value survives
    // the trip through float, the float overload gives the short 0.1.
    if (std::abs(value) <= std::numeric_limits<float>::max() &&
        static_cast<double>(asFloat) == value) {
        r = std::to_chars(buffer, buffer + sizeof buffer, asFloat);
    } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    std::string out(buffer, r.ptr);
    // 3 becomes "3.0", while "1e+20" already reads as a float and stays.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

std::string printValue(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) return formatFloat(value.get<double>());
    // An empty array is left to dump(), which shows it as [] and not as empty text.
    if (value.is_array() && !value.empty()) {
        bool numbers = true;
        for (const auto& e : value) numbers = numbers && e.is_number();
        if (numbers) {
            std::string out;
            for (const auto& e : value) {
                if (!out.empty()) out += ' ';
                out += printValue(e);
            }
            return out;
        }
    }
    // With the default error handler dump() throws on a string that is not valid UTF-8; replace
    // puts a substitute character there.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool valuesNear(const nlohmann::json& actual, const nlohmann::json& expected, double tolerance) {
    // Integers and floats meet here as doubles, so 3 and 3.0 are equal even with a tolerance of 0.
    if (actual.is_number() && expected.is_number()) {
        return std::abs(actual.get<double>() - expected.get<double>()) <= tolerance;
    }
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!valuesNear(actual[i], expected[i], tolerance)) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        // With equal sizes, finding each key of actual in expected proves that both have the same
        // keys.
        if (actual.size() != expected.size()) return false;
        for (auto it = actual.begin(); it != actual.end(); ++it) {
            auto other = expected.find(it.key());
            if (other == expected.end() || !valuesNear(it.value(), *other, tolerance)) return false;
        }
        return true;
    }
    return actual == expected;
}

}  // namespace engine
