#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_manager.h"

namespace engine::test {

// The scene file a test writes inline: its objects list, as JSON text.
inline std::string sceneOfObjects(const std::string& objectsJson) {
    return "{\"objects\": " + objectsJson + "}";
}

// Replaces the live scene with the scene file's text; the loader's message when it is refused.
inline Status replaceScene(Engine& engine, const std::string& sceneJson) {
    auto content = loadSceneText(sceneJson, "Test.json", engine.registry(), engine.assets());
    if (!content) return Status::failure(content.error());
    engine.scenes().loadNow(std::move(*content), "Test", 0);
    return {};
}

// What the loader says of the text: its refusal, or "(accepted)".
inline std::string refusalOf(const Engine& engine, const std::string& sceneJson) {
    auto content = loadSceneText(sceneJson, "Test.json", engine.registry(), engine.assets());
    return content.ok() ? std::string("(accepted)") : content.error();
}

}  // namespace engine::test
