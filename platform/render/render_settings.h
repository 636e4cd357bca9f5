#pragma once

namespace engine {

// Switches of the window renderer; a benchmark or the options may change them at any time.
struct RenderSettings {
    bool shadows = true;
    int shadowMapSize = 2048;       // texels per side
    float shadowDistance = 90;      // metres around the camera's view that cast and get shadows
    // Draws repeated meshes as instances and merges still, single meshes into shared buffers;
    // off draws every object on its own (the benchmark compares both).
    bool batching = true;
    bool showFrameTimes = false;    // the F3 overlay
    bool showDebugLines = false;    // F4
};

}  // namespace engine
