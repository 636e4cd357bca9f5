// The HUD's and the log's numbers. The browser build formats floats through its own
// compatibility code; this table runs there too and must read the same as natively.
#include "game/level/number_format.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(NumberFormat, ShowsTheShortestGeneralForm) {
    struct Case {
        const char* name;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {"whole number without a point", 3.0f, "3"},
        {"half", 2.5f, "2.5"},
        {"tenth, not 0.100000001", 0.1f, "0.1"},
        {"zero", 0.0f, "0"},
        {"negative zero keeps its sign", -0.0f, "-0"},
        {"a percentage", 42.5f, "42.5"},
        {"timer seconds", 59.98f, "59.98"},
        {"large", 1e10f, "1e+10"},
        {"fixed on a tie of length", 10000.0f, "10000"},
        {"scientific when shorter", 100000.0f, "1e+05"},
        {"tiny", 1e-6f, "1e-06"},
        {"a third", 1.0f / 3.0f, "0.33333334"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generalNumber(c.value), c.text);
    }
}

}  // namespace
}  // namespace game
