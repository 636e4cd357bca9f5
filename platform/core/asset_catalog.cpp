/*
 * Decides whether an asset name exists: added names count first, then a missing content folder
 * accepts everything, and only then is the disk asked.
 */
#include "platform/core/asset_catalog.h"

#include <filesystem>

namespace engine {

void AssetCatalog::addName(const std::string& folder, const std::string& name) {
    m_names.insert(folder + "/" + name);
}

std::string AssetCatalog::pathOf(const char* folder, const char* extension,
                                 const std::string& name) const {
    // Any ".." is refused, even inside a word. A slash further in is allowed, so names may reach
    // subfolders.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
        name.find('\\') != std::string::npos)
        return {};
    return m_contentDir + "/" + folder + "/" + name + extension;
}

bool AssetCatalog::has(const char* folder, const char* extension, const std::string& name) const {
    if (m_names.contains(std::string(folder) + "/" + name)) return true;
    if (m_contentDir.empty()) return true;
    std::string path = pathOf(folder, extension, name);
    // With the error code, a file system error counts as not found instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
