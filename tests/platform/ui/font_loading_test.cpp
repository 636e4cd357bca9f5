#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_host.h"
#include "tests/support/temp_dir.h"

namespace engine::test {
namespace {

std::string shippedFont() {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/fonts/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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
        // the shipped font itself loads without a word
        {"sound", font, ""},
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
