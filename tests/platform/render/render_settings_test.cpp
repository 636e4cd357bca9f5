/*
 * Feeds renderer names, as graphics drivers report them, to the check for CPU rendering and
 * compares its answer with a table.
 */
#include "platform/render/render_settings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RenderSettingsTest, SoftwareRasterisersAreToldApartFromGpus) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The AMD entry names LLVM just as the llvmpipe one does, so that word alone must not count as
    // software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},  // Mesa's usual CPU driver
        {"softpipe", true},                          // Mesa's reference one
        {"Software Rasterizer (swrast)", true},
        {"Google SwiftShader", true},  // what browsers fall back to
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(isSoftwareRasteriser(c.renderer), c.software);
    }
}

}  // namespace
}  // namespace engine
