// Numbers as scenario scripts read and print them. The browser build formats and parses
// floats through its own compatibility code, so these tables run there too (under node) and
// must give exactly what the native build gives.
#include "platform/scenario/value_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Each row pins one choice of formatFloat. A value that is exactly a float gets the fewest digits
// that identify that float, so 0.1f, whose double is about 0.10000000149, prints as "0.1". The
// value 0.30000000000000004 is no float, so it keeps the digits a double needs.
TEST(ValueText, FormatsFloatsInTheirShortestForm) {
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    // Fixed and scientific are compared by length before ".0" is added. 10000 and 1e+04 are both
    // five characters, so fixed wins and gains its point. 0.000015 is eight against seven for
    // 1.5e-05, so scientific wins.
    const Case cases[] = {
        {"whole number gains a point", 3.0, "3.0"},
        {"tenth as a float, not 0.100000001", static_cast<double>(0.1f), "0.1"},
        {"tenth as a double", 0.1, "0.1"},
        {"double that is no float keeps its digits", 0.30000000000000004, "0.30000000000000004"},
        {"negative", -2.5, "-2.5"},
        {"negative zero reads as zero", -0.0, "0.0"},
        {"large: scientific is shorter", 1e20, "1e+20"},
        {"small: scientific is shorter", 1e-7, "1e-07"},
        {"scientific shorter by one", 1.5e-5, "1.5e-05"},
        {"fixed wins a tie of length", 10000.0, "10000.0"},
        {"just fixed", 0.001, "0.001"},
        {"whole float past 2^24 keeps its exact digits", static_cast<double>(123456792.0f),
         "123456792.0"},
        {"largest float", static_cast<double>(std::numeric_limits<float>::max()), "3.4028235e+38"},
        {"smallest normal float", static_cast<double>(std::numeric_limits<float>::min()),
         "1.1754944e-38"},
        {"subnormal float", static_cast<double>(std::numeric_limits<float>::denorm_min()), "1e-45"},
        {"beyond float range", 1e300, "1e+300"},
        {"odd float", static_cast<double>(16777217.0f), "16777216.0"},
        {"third", static_cast<double>(1.0f / 3.0f), "0.33333334"},
        {"infinity", std::numeric_limits<double>::infinity(), "inf"},
        {"minus infinity", -std::numeric_limits<double>::infinity(), "-inf"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFloat(c.value), c.text);
    }
}

TEST(ValueText, ParsesOnlyWholeFiniteNumbers) {
    struct Case {
        const char* name;
        const char* text;
        // Empty when the text must be refused. The whole text has to be consumed, so "1e" fails
        // although its prefix "1" is a number.
        std::optional<double> value;
    };
    const Case cases[] = {
        {"integer", "42", 42.0},
        {"leading plus is allowed", "+1.5", 1.5},
        {"negative with exponent", "-2.5e3", -2500.0},
        {"point first", ".5", 0.5},
        {"point last", "5.", 5.0},
        {"exponent without digits is trailing text", "1e", std::nullopt},
        {"blank in front", " 1", std::nullopt},
        {"trailing text", "1x", std::nullopt},
        {"hexadecimal is not a number here", "0x10", std::nullopt},
        {"two signs", "+-1", std::nullopt},
        {"lone plus", "+", std::nullopt},
        {"empty", "", std::nullopt},
        {"lone point", ".", std::nullopt},
        {"infinity is refused", "inf", std::nullopt},
        {"not a number is refused", "nan", std::nullopt},
        {"overflow is refused", "1e400", std::nullopt},
        {"tiny rounds to a subnormal", "4.9e-324", 4.9e-324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optionals exactly, with no tolerance: a refused text equals only nullopt, and a
        // parsed one must give the very same double.
        EXPECT_EQ(parseNumber(c.text), c.value);
    }
}

// Every float a fixed sequence picks prints in the fewest digits and reads back bit for bit.
TEST(ValueText, FloatTextReadsBackExactly) {
    std::uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so every run and every build tests the same 20000
        // values.
        state = state * 1664525u + 1013904223u;
        float f = 0;
        // The mask clears bit 31, the sign, and bit 23, the lowest exponent bit. The exponent
        // field can then never be 255, which would mean infinity or NaN, values parseNumber
        // refuses.
        std::uint32_t bits = state & 0x7f7fffffu;  // finite, both signs' magnitudes
        std::memcpy(&f, &bits, sizeof f);
        const std::string text = formatFloat(static_cast<double>(f));
        const auto back = parseNumber(text);
        ASSERT_TRUE(back) << text;
        // The cast is needed because the text identifies the float, not its double: "0.1" parses
        // to the double 0.1, which differs from 0.1f until it is narrowed.
        ASSERT_EQ(static_cast<float>(*back), f) << text;
    }
}

}  // namespace
}  // namespace engine
