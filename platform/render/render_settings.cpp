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

void applyQualityTier(RenderSettings& settings, QualityTier tier) {
    struct Look {
        bool shadows;
        int mapSize;
        float distance;
        ShadowFilter filter;
        float renderScale;
    };
    // Low drops the shadows, which are most of a frame's fragment work; medium keeps them
    // close by and hard-edged on a smaller map.
    static constexpr Look kLooks[] = {
        {false, 512, 25, ShadowFilter::Nearest, 0.75f},
        {true, 1024, 35, ShadowFilter::Nearest, 0.85f},
        {true, 2048, 60, ShadowFilter::Bilinear, 1},
    };
    const Look& l = kLooks[static_cast<int>(tier)];
    settings.shadows = l.shadows;
    settings.shadowMapSize = l.mapSize;
    settings.shadowDistance = l.distance;
    settings.shadowFilter = l.filter;
    // A software rasteriser pays more for the stretch than a smaller scene saves.
    settings.renderScale = settings.softwareRasteriser ? 1 : l.renderScale;
}

QualityTier tierForFrameWork(double busyMilliseconds) {
    // Against a 60 Hz frame of 16.7 ms: half of it leaves room for the high tier's extra
    // shadow work, more than the whole frame needs the low tier to keep up.
    if (busyMilliseconds <= 8) return QualityTier::High;
    if (busyMilliseconds <= 16) return QualityTier::Medium;
    return QualityTier::Low;
}

}  // namespace engine
