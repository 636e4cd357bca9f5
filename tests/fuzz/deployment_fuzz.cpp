// The deployment settings (content/deployment.json): ad units, policies, links, the network.

#include "game/ads/deployment_settings.h"
#include "tests/fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)game::parseDeploymentSettings(engine::fuzz::textOf(data, size), "deployment.json");
    return 0;
}
