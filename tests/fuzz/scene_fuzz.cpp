// Scene files with every component type of the game registered: a bad file must be refused
// with a message, never crash the loader.

#include "app/register_components.h"
#include "platform/core/asset_catalog.h"
#include "platform/core/component_registry.h"
#include "platform/core/scene_loader.h"
#include "tests/fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ComponentRegistry* registry = [] {
        auto* r = new engine::ComponentRegistry();
        game::registerComponents(*r);
        return r;
    }();
    // No content folder: every asset name counts as present, so the fuzzer reaches the fields.
    static const engine::AssetCatalog assets("");
    (void)engine::loadSceneText(engine::fuzz::textOf(data, size), "Fuzz.json", *registry, assets);
    return 0;
}
