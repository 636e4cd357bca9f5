/*
 * Gives the store tests their file access, a store opener that throws on failure, awkward sample
 * keys and floats, and a comparison of entry lists. Expected and actual entries meet in
 * expectSameEntries, which pairs them by position and leaves each value to sameValue.
 */
#include "tests/platform/store/store_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace engine::test {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::unique_ptr<Prefs> openStore(const std::string& dir, Log& log) {
    auto opened = Prefs::open(dir, log);
    // ASSERT macros work only in functions returning void, so this one has to throw to stop the
    // test.
    if (!opened) throw std::runtime_error("Prefs::open failed: " + opened.error());
    return std::move(*opened);
}

std::vector<std::string> oddKeys() {
    using namespace std::string_literals;
    // The s suffix keeps what follows the NUL in "nul\0inside"; a plain literal would end the key
    // at "nul".
    return {
        "",
        " ",
        "it's \"quoted\"",
        "'); DROP TABLE prefs; --",
        "\"; DELETE FROM prefs WHERE 1; --",
        "?1",
        "semi;colon",
        "line\nbreak\ttab",
        "nul\0inside"s,
        "\xe3\x83\x88\xe3\x83\xa9\xe3\x83\x83\xe3\x82\xaf/\xf0\x9f\x8f\x81",  // katakana, flag
        "caf\xc3\xa9",                                                        // precomposed e-acute
        "cafe\xcc\x81",  // e + combining accent: looks the same, is another key
        "\xff\xfe not utf-8",
        std::string(5000, 'k'),
    };
}

std::vector<float> trickyFloats() {
    using L = std::numeric_limits<float>;
    return {0.1f,          -0.0f,          1.0f / 3.0f, L::min(), L::denorm_min(), -L::max(),
            L::infinity(), -L::infinity(), 16777216.0f, 3.0f,     123456.789f,     L::epsilon()};
}

bool sameValue(const Prefs::Value& a, const Prefs::Value& b) {
    // Must come first: std::get<float>(b) below throws if b holds another type.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        // Comparing bits tells -0.0f from 0.0f, which == calls equal.
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

void expectSameEntries(const std::vector<Prefs::Entry>& actual,
                       const std::vector<Prefs::Entry>& expected) {
    // Keeps the loop from reading past the end of expected. A failed ASSERT leaves only this
    // function; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(actual[i].key, expected[i].key);
        EXPECT_TRUE(sameValue(actual[i].value, expected[i].value));
    }
}

}  // namespace engine::test
