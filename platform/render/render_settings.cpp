#include "platform/render/render_settings.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <thread>

namespace engine {

bool isSoftwareRasteriser(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (glRenderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

void useSoftwareTier(RenderSettings& settings, int cores) {
    settings.softwareRasteriser = true;
    settings.dynamicResolution = false;
    settings.renderScale = 1;
    // Measured: 1.02-1.11x the frame rate on 15 cores, 0.94x on 2 (the level benchmark's
    // --compare-split); four is where the rasteriser has threads of its own.
    settings.splitMainPass = cores >= 4;
}

int usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void applyQualityTier(RenderSettings& settings, QualityTier tier) {
    struct Look {
        bool shadows;
        int mapSize;
        float distance;
        ShadowFilter filter;
        float renderScale;
        bool effects;
    };
    // Low drops the shadows, which are most of a frame's fragment work; medium keeps them
    // close by and hard-edged on a smaller map. The effects are blended sprites over the
    // scene, cheap but not free in fragments: the low tier goes without.
    static constexpr Look kLooks[] = {
        {false, 512, 25, ShadowFilter::Nearest, 0.75f, false},
        {true, 1024, 35, ShadowFilter::Nearest, 0.85f, true},
        {true, 2048, 60, ShadowFilter::Bilinear, 1, true},
    };
    const Look& l = kLooks[static_cast<int>(tier)];
    settings.shadows = l.shadows;
    settings.shadowMapSize = l.mapSize;
    settings.shadowDistance = l.distance;
    settings.shadowFilter = l.filter;
    settings.effects = l.effects;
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
