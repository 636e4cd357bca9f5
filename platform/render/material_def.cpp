/*
 * Defines how material files map onto SkyLook and MaterialDef, with the limits their values must
 * keep, and turns a file's text into a MaterialDef. parseMaterial() works in stages, each
 * returning its error at once: the text becomes JSON, the described fields are read from it, and
 * the mix of sky and surface fields is checked last.
 */
#include "platform/render/material_def.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace engine {

// A unit vector with y up; azimuth 0 points along +z and 90 along +x. Elevation 30 with azimuth 90
// gives about (0.87, 0.5, 0).
Vec3 SkyLook::towardsSun() const {
    double e = sunElevation * std::numbers::pi / 180;
    double a = sunAzimuth * std::numbers::pi / 180;
    return Vec3(static_cast<float>(std::cos(e) * std::sin(a)), static_cast<float>(std::sin(e)),
                static_cast<float>(std::cos(e) * std::cos(a)));
}

void SkyLook::describe(RecordTable<SkyLook>& t) {
    // Material files quote a refused value as read: "sky.stars = 2.0, expected from 0 to 1".
    t.quote(Quote::AsRead);
    t.field("zenith", &SkyLook::zenith);
    t.field("horizon", &SkyLook::horizon);
    t.field("ground", &SkyLook::ground);
    t.field("sunElevation", &SkyLook::sunElevation).range(-90, 90);
    // Both signs are accepted because the angle only passes through sine and cosine: -90 and 270
    // are the same direction.
    t.field("sunAzimuth", &SkyLook::sunAzimuth).range(-360, 360);
    t.field("discColor", &SkyLook::discColor);
    t.field("discSize", &SkyLook::discSize).range(0, 45);
    t.field("discGlow", &SkyLook::discGlow).range(0, 1);
    t.field("lightColor", &SkyLook::lightColor);
    t.field("lightIntensity", &SkyLook::lightIntensity).range(0, 8);
    t.field("ambient", &SkyLook::ambient);
    t.field("fogColor", &SkyLook::fogColor);
    t.field("fogStart", &SkyLook::fogStart).range(0, 1e6f);
    t.field("fogEnd", &SkyLook::fogEnd);
    t.field("stars", &SkyLook::stars).range(0, 1);
    t.field("shadowStrength", &SkyLook::shadowStrength).range(0, 1);
    // Fog must thin out before it is complete.
    t.rule([](const SkyLook& s) -> std::optional<Refusal> {
        // Equal values are refused too, so a start and end of 100 fail. The rule ties fogEnd to
        // fogStart, which is why that field has no range of its own.
        if (s.fogEnd > s.fogStart) return std::nullopt;
        return Refusal{"fogEnd", "more than fogStart (" + describeJson(Json(s.fogStart)) + ")"};
    });
}

void MaterialDef::describe(RecordTable<MaterialDef>& t) {
    t.field("color", &MaterialDef::color);
    t.field("emissive", &MaterialDef::emissive);
    t.field("additive", &MaterialDef::additive);
    t.field("sky", &MaterialDef::sky);
}

Result<MaterialDef> parseMaterial(const std::string& text, const std::string& fileName) {
    Result<Json> j = parseRecordText(text, fileName);
    if (!j) return Result<MaterialDef>::failure(j.error());
    MaterialDef def;
    if (Status s = readRecordJson(def, *j, fileName); !s)
        return Result<MaterialDef>::failure(s.error());
    // A sky paints the background; a surface colour on it means a mixed-up file.
    def.isSky = j->contains("sky");
    // Looks at the JSON rather than `def`, where a colour written out with its default value could
    // not be told from one left out.
    if (def.isSky && (j->contains("color") || j->contains("emissive") || j->contains("additive")))
        return Result<MaterialDef>::failure(fileName +
                                            ": a sky material has no color, emissive or additive");
    return def;
}

}  // namespace engine
