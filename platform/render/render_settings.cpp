#include "platform/render/render_settings.h"

namespace engine {

bool isSoftwareRasteriser(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (glRenderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

void useSoftwareTier(RenderSettings& settings) {
    settings.softwareRasteriser = true;
    settings.dynamicResolution = false;
    settings.renderScale = 1;
}

}  // namespace engine
