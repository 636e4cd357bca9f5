#include "platform/render/material_library.h"

#include <fstream>
#include <sstream>

#include "platform/core/asset_catalog.h"
#include "platform/core/log.h"

namespace engine {

const MaterialDef& MaterialLibrary::defaultSurface() {
    static const MaterialDef def;
    return def;
}

const MaterialDef& MaterialLibrary::defaultSky() {
    static const MaterialDef def = [] {
        MaterialDef d;
        d.isSky = true;
        return d;
    }();
    return def;
}

namespace {

const MaterialDef& missingSurface() {
    static const MaterialDef def = [] {
        MaterialDef d;
        d.color = Color{1, 0, 1, 1};
        return d;
    }();
    return def;
}

}  // namespace

void MaterialLibrary::define(const std::string& name, MaterialDef def) {
    m_fallbacks.erase(name);
    m_loaded[name] = def;
}

const MaterialDef* MaterialLibrary::find(const std::string& name) {
    if (auto it = m_loaded.find(name); it != m_loaded.end()) return &it->second;
    if (m_fallbacks.contains(name)) return nullptr;
    std::string path = m_assets.pathOf(MaterialKind::kFolder, MaterialKind::kExtension, name);
    std::string fileName = name + MaterialKind::kExtension;
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        m_log.write("Render: no material file " + std::string(MaterialKind::kFolder) + "/" +
                    fileName);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    Result<MaterialDef> def = parseMaterial(text.str(), fileName);
    if (!def) {
        m_log.write("Render: " + def.error());
        return nullptr;
    }
    // Map nodes stay put as others are added, so this pointer survives later loads.
    return &m_loaded.emplace(name, def.value()).first->second;
}

const MaterialDef& MaterialLibrary::surface(const Material& material) {
    if (material.empty()) return defaultSurface();
    const MaterialDef* def = find(material.name);
    if (def && !def->isSky) return *def;
    if (def) {
        // The file did load, so find() keeps returning it; this entry makes the mismatch log once,
        // `fresh` being true only on the first insert.
        auto [it, fresh] = m_fallbacks.emplace(material.name, missingSurface());
        if (fresh)
            m_log.write("Render: material " + material.name +
                        " is a sky, drawn as a missing surface");
        return it->second;
    }
    return m_fallbacks.emplace(material.name, missingSurface()).first->second;
}

const MaterialDef& MaterialLibrary::sky(const Material& material) {
    if (material.empty()) return defaultSky();
    const MaterialDef* def = find(material.name);
    if (def && def->isSky) return *def;
    if (def) {
        auto [it, fresh] = m_fallbacks.emplace(material.name, defaultSky());
        if (fresh)
            m_log.write("Render: material " + material.name +
                        " is not a sky, the default sky shows");
        return it->second;
    }
    return m_fallbacks.emplace(material.name, defaultSky()).first->second;
}

}  // namespace engine
