#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_host.h"
#include "tests/support/temp_dir.h"

namespace engine::test {
namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string shippedFont() {
    return bytesOf(std::string(TEST_CONTENT_DIR) + "/fonts/DejaVuSans.ttf");
}

// A seed of the font fuzz target.
std::string fuzzSeed(const char* name) {
    return bytesOf(std::string(TEST_SOURCE_DIR) + "/tests/fuzz/corpus/font/" + name);
}

// Bytes flipped through the tables a rasteriser trusts: the directory, the glyph locations and
// the outlines.
std::string flipped(std::string font) {
    for (std::size_t at = 12; at < font.size(); at += font.size() / 97) font[at] ^= 0x5a;
    return font;
}

// A damaged font file is the player's or a disk's fault, never a crash: the game goes on with
// the built-in font and says so once. Before fonts went through FreeType these crashed in the
// rasteriser, headless too.
TEST(FontLoading, ADamagedFontFallsBackToTheBuiltInOne) {
    const std::string font = shippedFont();
    ASSERT_GT(font.size(), 100000u) << "the shipped font is missing";
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;  // nullptr: any outcome but a crash (FreeType may mend the damage)
    };
    const std::string fallback = "UI: the font at content/fonts/DejaVuSans.ttf is damaged (";
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"garbage", std::string(4096, '\x7f'), "not a font FreeType can open"},
        // the table directory survives, the tables it points at are cut off
        {"truncated", font.substr(0, 2000), nullptr},
        {"flipped bytes", flipped(font), nullptr},
        // FreeType opens it and draws its letters, but its metrics blow them up at the size the
        // atlas asks for: the builder wrote outside its texture (found by the fuzz target)
        {"blown up", fuzzSeed("blown_up.ttf"), "its letters are far larger than their size"},
        // the shipped font itself loads without a word, and so does a tiny sound one
        {"sound", font, ""},
        {"tiny", fuzzSeed("tiny.ttf"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir content;
        content.write("fonts/DejaVuSans.ttf", c.bytes);
        EngineHost host(content.path);
        Input input;
        UiSystem ui(*host.engine, input);
        UiSystem::FontAtlas atlas = ui.fontAtlas();
        EXPECT_NE(atlas.rgba, nullptr);
        EXPECT_GT(atlas.width, 0);
        std::vector<std::string> lines = host.log.captured();
        if (!c.line) continue;
        if (*c.line == 0) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], fallback + c.line + "), using the built-in one");
        }
    }
}

}  // namespace
}  // namespace engine::test
