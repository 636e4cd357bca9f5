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

// What a scene may hold: far above our biggest (the ten levels in one scene are 3 MB and about
// 5,500 objects), low enough that a runaway file is refused before it fills the memory or
// piles up more bodies than the physics can step.
inline constexpr std::size_t kMaxSceneBytes = 64u << 20;
inline constexpr std::size_t kMaxSceneObjects = 20000;

// Parses and checks a whole scene file. A bad file is refused whole; the message names the
// file, the object path, the field and what was expected:
//   GamePlay.json: HUD/TimeLabel: Text.fontSize = -3, expected > 0
Result<SceneContent> loadSceneText(const std::string& text, const std::string& fileName,
                                   const ComponentRegistry& registry, const AssetCatalog& assets);
Result<SceneContent> loadSceneFile(const std::string& path, const ComponentRegistry& registry,
                                   const AssetCatalog& assets);

}  // namespace engine
