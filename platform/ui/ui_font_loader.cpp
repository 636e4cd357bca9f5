#include "platform/ui/ui_font_loader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/ui_painter.h"

namespace engine {

namespace {

// Far above any font we ship (DejaVu Sans is 740 KB); a bigger file is no font of ours.
constexpr std::streamoff kMaxFontBytes = 32 << 20;

// The characters the atlas bakes (the UI library's default range, Basic Latin and Latin-1).
constexpr FT_ULong kFirstBaked = 0x20;
constexpr FT_ULong kLastBaked = 0xff;
// No letter of a sound font is this many times its size; the atlas builder cannot place a
// glyph wider than its texture and then writes outside it.
constexpr long kMostGlyphSizes = 4;

// Why the face cannot be baked at `pixels`, or nothing. The size is asked for as the atlas
// builder asks for it (ascender to descender), so a face whose metrics make that impossible,
// or blow its letters up, is caught here instead of inside the builder.
std::optional<std::string> sizeFault(FT_Face face, float pixels) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(pixels * 64);
    if (FT_Request_Size(face, &request) != 0)
        return "it cannot be scaled to " + std::to_string(static_cast<int>(pixels)) + " pixels";
    const long most = kMostGlyphSizes * static_cast<long>(pixels) * 64;  // 26.6 fixed point
    for (FT_ULong c = kFirstBaked; c <= kLastBaked; ++c) {
        // A letter that does not load is left out by the builder too.
        if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP) != 0) continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        if (m.width > most || m.height > most || m.width < 0 || m.height < 0)
            return "its letters are far larger than their size";
    }
    return std::nullopt;
}

// Why the bytes are not a usable font, or nothing: FreeType must open the face, draw a letter
// of it, and scale it to every baked size with letters of a sane size.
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
    for (float pixels : UiFonts::kBakedSizes) {
        if (!fault) fault = sizeFault(face, pixels);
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

// Drawn into the atlas's RGBA pixels once it is built: white, its alpha the share of each
// pixel inside the circle, so its rim is smooth at any size it is stretched to.
void bakeDisc(ImFontAtlas& atlas, UiFonts& fonts) {
    const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(fonts.discRect);
    if (!r || !r->IsPacked()) return;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!pixels) return;
    const float radius = UiFonts::kDiscSide * 0.5f;
    for (int y = 0; y < r->Height; ++y) {
        for (int x = 0; x < r->Width; ++x) {
            float dx = static_cast<float>(x) + 0.5f - radius;
            float dy = static_cast<float>(y) + 0.5f - radius;
            float inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            unsigned char* p = pixels + (static_cast<std::size_t>(r->Y + y) * width + r->X + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(inside * 255));
        }
    }
    ImVec2 uv0, uv1;
    atlas.CalcCustomRectUV(r, &uv0, &uv1);
    fonts.discUv0 = {uv0.x, uv0.y};
    fonts.discUv1 = {uv1.x, uv1.y};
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
    fonts.discRect = atlas.AddCustomRectRegular(UiFonts::kDiscSide, UiFonts::kDiscSide);
    if (!fault && !bakeFile(atlas, fonts)) fault = "FreeType cannot bake it";
    if (!fault) {
        bakeDisc(atlas, fonts);
        return;
    }
    log.write(*fault == "no file" ? "UI: no font at " + shown + ", using the built-in one"
                                  : "UI: the font at " + shown + " is damaged (" + *fault +
                                        "), using the built-in one");
    atlas.Clear();
    fonts.data.clear();
    ImFont* builtIn = atlas.AddFontDefault();
    fonts.fonts.fill(builtIn);
    fonts.discRect = atlas.AddCustomRectRegular(UiFonts::kDiscSide, UiFonts::kDiscSide);
    atlas.Build();
    bakeDisc(atlas, fonts);
}

}  // namespace engine
