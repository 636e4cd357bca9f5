#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/record_table.h"
#include "platform/core/result.h"

namespace engine {

// How a sky material paints the background and lights the scene: a gradient from the ground
// through the horizon to the zenith, a sun or moon disc, the light that comes from that disc,
// the ambient light and the fog.
struct SkyLook {
    Color zenith{0.23f, 0.48f, 0.84f, 1};
    Color horizon{0.74f, 0.85f, 0.94f, 1};
    Color ground{0.42f, 0.44f, 0.36f, 1};
    float sunElevation = 50;  // degrees above the horizon
    float sunAzimuth = 135;   // degrees from +z towards +x
    Color discColor{1, 0.97f, 0.85f, 1};
    float discSize = 3;      // angular diameter, degrees
    float discGlow = 0.35f;  // 0 none, 1 a wide halo
    Color lightColor{1, 0.96f, 0.88f, 1};
    float lightIntensity = 1;
    Color ambient{0.42f, 0.46f, 0.52f, 1};
    Color fogColor{0.74f, 0.85f, 0.94f, 1};
    float fogStart = 120;          // metres from the camera
    float fogEnd = 600;            // metres; fully fogged beyond
    float stars = 0;               // 0 none, 1 a dense field
    float shadowStrength = 0.65f;  // 0 no shadows, 1 black shadows

    // Unit vector from the scene towards the disc.
    Vec3 towardsSun() const;

    static void describe(RecordTable<SkyLook>& t);
};

// A material file under content/materials: a surface (colour, emissive) or a sky.
//   {"color": "#c0c0c0", "emissive": [0, 0, 0]}
//   {"sky": {"zenith": "#3a7bd5", "horizon": ..., "sunElevation": 50, ...}}
struct MaterialDef {
    Color color{1, 1, 1, 1};
    Color emissive{0, 0, 0, 1};  // added to the lit colour; alpha unused
    // Light laid over what is already drawn (a headlight's pool on the road, a lamp's glow):
    // the mesh's vertex colours times `emissive` are added to the picture, unlit, behind
    // whatever stands in front, and hide nothing.
    bool additive = false;
    bool isSky = false;
    SkyLook sky;

    static void describe(RecordTable<MaterialDef>& t);
};

// The error names the file and the field: "night_sky.json: sky.fogEnd = 10, expected more
// than fogStart (40)".
Result<MaterialDef> parseMaterial(const std::string& text, const std::string& fileName);

}  // namespace engine
