#include "platform/ui/ui_font_loader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>
#include <imgui_freetype.h>

#include <fstream>
#include <optional>

#include "platform/core/log.h"
#include "platform/ui/ui_painter.h"

namespace engine {

namespace {

// Far above any font we ship (DejaVu Sans is 740 KB); a bigger file is no font of ours.
constexpr std::streamoff kMaxFontBytes = 32 << 20;

// Why the bytes are not a usable font, or nothing: FreeType must open the face and draw a
// letter of it.
std::optional<std::string> fontFault(const std::vector<unsigned char>& data) {
    if (data.empty()) return "the file is empty";
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return "FreeType cannot start";
    FT_Face face = nullptr;
    std::optional<std::string> fault;
    if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face) !=
        0) {
        fault = "not a font FreeType can open";
    } else if (FT_Set_Pixel_Sizes(face, 0, 18) != 0 ||
               FT_Load_Char(face, 'A', FT_LOAD_RENDER) != 0) {
        fault = "its letters cannot be drawn";
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return fault;
}

std::optional<std::string> readFont(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "no file";
    std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFontBytes) return "the file is too large for a font";
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), size);
    if (!in) return "the file cannot be read";
    return fontFault(out);
}

bool bakeFile(ImFontAtlas& atlas, UiFonts& fonts) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // UiFonts keeps the bytes for every size
    for (std::size_t i = 0; i < UiFonts::kBakedSizes.size(); ++i) {
        fonts.fonts[i] =
            atlas.AddFontFromMemoryTTF(fonts.data.data(), static_cast<int>(fonts.data.size()),
                                       UiFonts::kBakedSizes[i], &config);
        if (!fonts.fonts[i]) return false;
    }
    return atlas.Build();
}

}  // namespace

void loadUiFonts(ImFontAtlas& atlas, UiFonts& fonts, const std::string& path,
                 const std::string& shown, Log& log) {
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    std::optional<std::string> fault =
        path.empty() ? std::optional<std::string>("no file") : readFont(path, fonts.data);
    if (!fault && !bakeFile(atlas, fonts)) fault = "FreeType cannot bake it";
    if (!fault) return;
    log.write(*fault == "no file" ? "UI: no font at " + shown + ", using the built-in one"
                                  : "UI: the font at " + shown + " is damaged (" + *fault +
                                        "), using the built-in one");
    atlas.Clear();
    fonts.data.clear();
    ImFont* builtIn = atlas.AddFontDefault();
    fonts.fonts.fill(builtIn);
    atlas.Build();
}

}  // namespace engine
