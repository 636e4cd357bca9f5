#pragma once

#include <cstdint>

namespace engine {

// A stretch of the game's own thread, milliseconds: wall time, and the thread's own CPU time in
// it (the gap is waiting).
struct ThreadSpan {
    double wall = 0, cpu = 0;
    ThreadSpan& operator+=(const ThreadSpan& o) {
        wall += o.wall;
        cpu += o.cpu;
        return *this;
    }
};

// What the last drawn frame cost; the frame-time overlay and the render benchmark show it.
struct FrameStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;     // part of drawCalls
    std::int64_t triangles = 0;  // all passes
    int objects = 0;             // mesh renderers seen
    int objectsDrawn = 0;        // after culling, main pass
    int instancedGroups = 0;
    int mergedBatches = 0;
    int bufferUpdates = 0;           // dynamic meshes re-uploaded this frame
    int cellsRebuilt = 0;            // merged buffers of still meshes made again
    int particles = 0;               // quads of the particle pass: sprites and skid marks
    bool stillShadowsDrawn = false;  // the still casters went into the shadow map this frame
    double cpuMilliseconds = 0;      // gathering, batching and issuing the draw, main thread
    double frameMilliseconds =
        0;  // wall time from the previous frame to this one (set by the loop)
    double busyMilliseconds =
        0;  // of that, the previous frame's work before the loop waited for the display
    float renderScale = 1;  // the scene's share of the window's size this frame
    // Fragment shader runs per pass, of the frame before this one (queries are read a frame
    // late so they never stall); 0 unless RenderSettings::countFragments is on.
    std::int64_t shadowFragments = 0;
    std::int64_t sceneFragments = 0;        // the meshes of the main pass
    std::int64_t sceneLookupFragments = 0;  // of them, those shaded with the shadow lookup
    // Samples that passed the depth test (the runs above are counted before it): what was
    // really shaded, of the scene, of its lookups and of the sky.
    std::int64_t scenePassed = 0, sceneLookupPassed = 0, skyPassed = 0;
    std::int64_t skyFragments = 0;
    std::int64_t lightFragments = 0;  // the light pools added over the scene
    std::int64_t overlayFragments = 0;
    std::int64_t particleFragments = 0;
    // Where the frame's drawing went on the game's thread: reading the scene's mesh renderers,
    // planning the draws (with the buffers they need brought up to date), and issuing the
    // passes' GL calls (overlays included); presenting is set by the loop after the frame.
    ThreadSpan gather, plan, issue, present;
};

}  // namespace engine
