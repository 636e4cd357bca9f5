// Read and write rules that both stores share: the saved one and the one tests use in memory.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "tests/platform/store/store_test_support.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using test::QuietLog;
using test::TempDir;

enum class StoreKind { Memory, Saved };

class PrefsValuesTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // A new, empty store of the kind under test; it stays valid until the test ends.
    Prefs& freshStore() {
        if (GetParam() == StoreKind::Memory) {
            m_stores.push_back(makeMemoryPrefs());
        } else {
            m_dirs.push_back(std::make_unique<TempDir>());
            m_stores.push_back(test::openStore(m_dirs.back()->path, m_log));
        }
        return *m_stores.back();
    }

    QuietLog m_log;

  private:
    std::vector<std::unique_ptr<TempDir>> m_dirs;
    std::vector<std::unique_ptr<Prefs>> m_stores;  // after m_dirs: closed before they go
};

TEST_P(PrefsValuesTest, EachTypeReadsOnlyWhatWasWrittenWithIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Prefs&)> write;
        std::int32_t asInt;
        std::int32_t asIntOr7;  // getInt(key, 7)
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        // Nothing written: zeros, and the fallback for the defaulted read.
        {"absent", [](Prefs&) {}, 0, 7, 0.0f, ""},
        {"int", [](Prefs& p) { p.setInt("k", 42); }, 42, 42, 0.0f, ""},
        // A stored zero is a value: the fallback must not replace it.
        {"int zero", [](Prefs& p) { p.setInt("k", 0); }, 0, 0, 0.0f, ""},
        {"int extremes", [](Prefs& p) { p.setInt("k", std::numeric_limits<std::int32_t>::min()); },
         std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(), 0.0f,
         ""},
        // Present with another type: the int reads are zero, not the fallback.
        {"float", [](Prefs& p) { p.setFloat("k", 2.5f); }, 0, 0, 2.5f, ""},
        // A string is never parsed as a number.
        {"numeric string", [](Prefs& p) { p.setString("k", "12"); }, 0, 0, 0.0f, "12"},
        {"int then string",
         [](Prefs& p) {
             p.setInt("k", 5);
             p.setString("k", "x");
         },
         0, 0, 0.0f, "x"},
        {"string then float",
         [](Prefs& p) {
             p.setString("k", "x");
             p.setFloat("k", -1.25f);
         },
         0, 0, -1.25f, ""},
        // NaN cannot be saved: the previous value stays.
        {"NaN ignored",
         [nan](Prefs& p) {
             p.setFloat("k", 1.5f);
             p.setFloat("k", nan);
         },
         0, 0, 1.5f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs& prefs = freshStore();
        c.write(prefs);
        EXPECT_EQ(prefs.getInt("k"), c.asInt);
        EXPECT_EQ(prefs.getInt("k", 7), c.asIntOr7);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.getFloat("k")),
                  std::bit_cast<std::uint32_t>(c.asFloat));
        EXPECT_EQ(prefs.getString("k"), c.asString);
        // One key holds one value, whatever was written before.
        EXPECT_LE(prefs.entries().size(), 1u);
    }
}

TEST_P(PrefsValuesTest, KeysThatLookAlikeStayApart) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"case", "BestLap", "bestlap"},
        {"trailing space", "lap", "lap "},
        {"empty and space", "", " "},
        // A key truncated at its NUL byte would collide with its prefix.
        {"embedded NUL", "car\0red"s, "car"},
        {"unicode normal forms", "caf\xc3\xa9", "cafe\xcc\x81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs& prefs = freshStore();
        prefs.setInt(c.first, 1);
        prefs.setInt(c.second, 2);
        EXPECT_EQ(prefs.getInt(c.first), 1);
        EXPECT_EQ(prefs.getInt(c.second), 2);
        EXPECT_EQ(prefs.entries().size(), 2u);
    }
}

TEST_P(PrefsValuesTest, OddKeysAndValuesRoundTrip) {
    Prefs& prefs = freshStore();
    const auto keys = test::oddKeys();
    for (const auto& key : keys) prefs.setString(key, key + "=value");
    ASSERT_EQ(prefs.entries().size(), keys.size());
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(prefs.getString(key), key + "=value");
    }
}

TEST_P(PrefsValuesTest, FloatsReadBackBitForBit) {
    Prefs& prefs = freshStore();
    const auto floats = test::trickyFloats();
    for (std::size_t i = 0; i < floats.size(); ++i)
        prefs.setFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.getFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]));
    }
}

TEST_P(PrefsValuesTest, EntriesListEveryKeySortedWithItsType) {
    Prefs& prefs = freshStore();
    prefs.setString("track", "harbour");
    prefs.setInt("coins", 120);
    prefs.setFloat("best", 61.25f);
    prefs.setInt("Zoom", 3);
    prefs.setString("coins", "many");  // replaces the int
    test::expectSameEntries(prefs.entries(), {{"Zoom", 3},
                                              {"best", 61.25f},
                                              {"coins", std::string("many")},
                                              {"track", std::string("harbour")}});
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsValuesTest,
                         ::testing::Values(StoreKind::Memory, StoreKind::Saved),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                             return info.param == StoreKind::Memory ? "Memory" : "Saved";
                         });

}  // namespace
}  // namespace engine
