#pragma once

#include <string_view>

namespace engine {

// How a shadow lookup reads the map: one texel (hard edges, a quarter of the work on a
// software rasteriser), or the comparison filtered over the 2×2 nearest texels (soft edges).
enum class ShadowFilter { Nearest, Bilinear };

// Switches of the window renderer; a benchmark or the options may change them at any time.
struct RenderSettings {
    bool shadows = true;
    int shadowMapSize = 1024;  // texels per side
    ShadowFilter shadowFilter = ShadowFilter::Bilinear;
    float shadowDistance = 50;  // metres around the camera's view that cast and get shadows
    // Keeps the still casters' depth between frames and draws only what moves over it; off
    // draws every caster every frame (the benchmarks compare both).
    bool cacheStillShadows = true;
    // Draws a day sky as a dome coloured per vertex with the sun in a square of its own; off
    // works the whole sky out per pixel (the render benchmark compares both).
    bool skyDome = true;
    // Draws repeated meshes as instances and merges still, single meshes into shared buffers;
    // off draws every object on its own (the benchmark compares both).
    bool batching = true;
    // Hands the main pass's first part (the near cells and the instanced shapes, most of its
    // pixels) to the rasteriser before the rest is issued, so a software rasteriser's threads
    // shade it while the game's thread still works through the far cells, sky and overlays;
    // off hands the scene over whole when the frame is shown (the level benchmark compares).
    // A GPU gains nothing from it; see useSoftwareTier.
    bool splitMainPass = false;
    // Share of the window's width and height the 3D scene is drawn at before it is stretched
    // over the window (overlays stay sharp); from 0.5 to 1.
    float renderScale = 1;
    // Lowers renderScale while frames take longer than the target and raises it again when
    // they are quick: a slow machine keeps its frame rate at a softer picture.
    bool dynamicResolution = false;
    // Set by the renderer when it finds OpenGL drawn by the CPU (Mesa's llvmpipe and kin).
    bool softwareRasteriser = false;
    float targetFrameMilliseconds = 1000.0f / 60;
    // Frames per second the window loop holds to at most; 0 does not hold them back (a display
    // that makes presenting wait still does).
    int frameCap = 60;
    // Counts fragment shader runs per pass into FrameStats (benchmarks; costs a query per pass).
    bool countFragments = false;
    // Smoke, dust, sparks, skid marks and the other particle effects: simulated and drawn, or
    // neither (the low quality tier).
    bool effects = true;
    bool showFrameTimes = false;  // the F3 overlay
    bool showDebugLines = false;  // F4
};

// True for the renderer strings of OpenGL drawn by the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);

// The settings a software rasteriser starts with: the scene is never drawn small and
// stretched, because there the stretch costs more than the smaller scene saves. Shadow lookups
// keep the 2×2 filter: one texel would gain a few per cent of the frame (the render benchmark
// shows how much) at the price of stair-stepped shadow edges. With `cores` (the CPUs the game
// may run on) to spare for the rasteriser's threads beside the game's own, the main pass is
// handed over in two parts; on two cores they would only take turns with the game's thread.
void useSoftwareTier(RenderSettings& settings, int cores);
// The CPUs this process may run on.
int usableCores();

// The player's picture quality: what the shadows cost (map size, reach, filter), the share of
// the window the scene is drawn at, and whether the effects are on.
enum class QualityTier { Low, Medium, High };
void applyQualityTier(RenderSettings& settings, QualityTier tier);

// The tier a machine keeps its frame rate at, from the work (not the waiting) of frames drawn
// at the tier the renderer started with, in milliseconds.
QualityTier tierForFrameWork(double busyMilliseconds);

}  // namespace engine
