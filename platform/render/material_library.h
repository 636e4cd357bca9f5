#pragma once

#include <map>
#include <string>

#include "platform/core/asset.h"
#include "platform/render/material_def.h"

namespace engine {

class AssetCatalog;
class Log;

// Material files read once and kept. A missing or refused file is logged once, naming the
// file and the field, and draws with a fallback (a magenta surface, the default day sky) so a
// content fault shows on screen instead of stopping the game.
class MaterialLibrary {
  public:
    MaterialLibrary(const AssetCatalog& assets, Log& log) : m_assets(assets), m_log(log) {}

    // The surface look of `material`; an empty name is a plain white surface.
    const MaterialDef& surface(const Material& material);
    // The sky look of `material`; an empty name is the default day sky.
    const MaterialDef& sky(const Material& material);

    // A material made in code (tests, tools); replaces any file of the same name.
    void define(const std::string& name, MaterialDef def);

    static const MaterialDef& defaultSurface();
    static const MaterialDef& defaultSky();

  private:
    const MaterialDef* find(const std::string& name);

    const AssetCatalog& m_assets;
    Log& m_log;
    std::map<std::string, MaterialDef, std::less<>> m_loaded;
    std::map<std::string, MaterialDef, std::less<>>
        m_fallbacks;  // names that failed, with what stands in
};

}  // namespace engine
