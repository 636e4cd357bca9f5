#pragma once

namespace engine {

// Switches of the window renderer; a benchmark or the options may change them at any time.
struct RenderSettings {
    bool shadows = true;
    int shadowMapSize = 1024;   // texels per side
    float shadowDistance = 50;  // metres around the camera's view that cast and get shadows
    // Draws repeated meshes as instances and merges still, single meshes into shared buffers;
    // off draws every object on its own (the benchmark compares both).
    bool batching = true;
    // Share of the window's width and height the 3D scene is drawn at before it is stretched
    // over the window (overlays stay sharp); from 0.5 to 1.
    float renderScale = 1;
    // Lowers renderScale while frames take longer than the target and raises it again when
    // they are quick: a slow machine keeps its frame rate at a softer picture.
    bool dynamicResolution = false;
    float targetFrameMilliseconds = 1000.0f / 60;
    // Counts fragment shader runs per pass into FrameStats (benchmarks; costs a query per pass).
    bool countFragments = false;
    bool showFrameTimes = false;  // the F3 overlay
    bool showDebugLines = false;  // F4
};

}  // namespace engine
