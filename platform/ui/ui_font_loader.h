#pragma once

// Loads the game's font into the UI's atlas. A font file is content a player can damage, so it
// is opened and rasterised by FreeType, which is built to take untrusted files, and any fault
// falls back to the UI library's built-in font with one log line.

#include <string>

struct ImFontAtlas;

namespace engine {

class Log;
struct UiFonts;

// `path` is read; `shown` names it in the log ("content/fonts/DejaVuSans.ttf"). Leaves the
// atlas built, with every baked size of `fonts` set.
void loadUiFonts(ImFontAtlas& atlas, UiFonts& fonts, const std::string& path,
                 const std::string& shown, Log& log);

}  // namespace engine
