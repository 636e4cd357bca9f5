#pragma once

#include <set>
#include <string>

namespace engine {

// Which asset names exist: files under the content folder, plus names a facility makes up
// itself (the built-in procedural meshes). With no content folder every name is accepted.
class AssetCatalog {
  public:
    explicit AssetCatalog(std::string contentDir) : m_contentDir(std::move(contentDir)) {}

    void addName(const std::string& folder, const std::string& name);
    bool has(const char* folder, const char* extension, const std::string& name) const;
    // content/<folder>/<name><extension>; empty for names that could leave the folder.
    std::string pathOf(const char* folder, const char* extension, const std::string& name) const;

  private:
    std::string m_contentDir;
    std::set<std::string> m_names;  // "folder/name"
};

}  // namespace engine
