#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/result.h"

namespace engine {

class AssetCatalog;
class ComponentRegistry;

// A scene file turned into an object tree that is not yet part of the live scene. Building
// it touches nothing live, so it may run off the main thread.
struct SceneContent {
    std::vector<std::unique_ptr<GameObject>> roots;
};

// Parses and checks a whole scene file. A bad file is refused whole; the message names the
// file, the object path, the field and what was expected:
//   GamePlay.json: HUD/TimeLabel: Text.fontSize = -3, expected > 0
Result<SceneContent> loadSceneText(const std::string& text, const std::string& fileName,
                                   const ComponentRegistry& registry, const AssetCatalog& assets);
Result<SceneContent> loadSceneFile(const std::string& path, const ComponentRegistry& registry,
                                   const AssetCatalog& assets);

}  // namespace engine
