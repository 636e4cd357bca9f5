#include "platform/render/material_def.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine {

Vec3 SkyLook::towardsSun() const {
    double e = sunElevation * std::numbers::pi / 180;
    double a = sunAzimuth * std::numbers::pi / 180;
    return Vec3(static_cast<float>(std::cos(e) * std::sin(a)), static_cast<float>(std::sin(e)),
                static_cast<float>(std::cos(e) * std::cos(a)));
}

void SkyLook::describe(RecordTable<SkyLook>& t) {
    t.field("zenith", &SkyLook::zenith);
    t.field("horizon", &SkyLook::horizon);
    t.field("ground", &SkyLook::ground);
    t.field("sunElevation", &SkyLook::sunElevation);
    t.field("sunAzimuth", &SkyLook::sunAzimuth);
    t.field("discColor", &SkyLook::discColor);
    t.field("discSize", &SkyLook::discSize);
    t.field("discGlow", &SkyLook::discGlow);
    t.field("lightColor", &SkyLook::lightColor);
    t.field("lightIntensity", &SkyLook::lightIntensity);
    t.field("ambient", &SkyLook::ambient);
    t.field("fogColor", &SkyLook::fogColor);
    t.field("fogStart", &SkyLook::fogStart);
    t.field("fogEnd", &SkyLook::fogEnd);
    t.field("stars", &SkyLook::stars);
    t.field("shadowStrength", &SkyLook::shadowStrength);
}

void MaterialDef::describe(RecordTable<MaterialDef>& t) {
    t.field("color", &MaterialDef::color);
    t.field("emissive", &MaterialDef::emissive);
    t.field("sky", &MaterialDef::sky);
}

namespace {

Status checkRange(const std::string& file, const char* field, float value, float lo, float hi) {
    if (value >= lo && value <= hi) return {};
    char expected[64];
    std::snprintf(expected, sizeof expected, "from %g to %g", lo, hi);
    return Status::failure(file + ": sky." + field + " = " + describeJson(Json(value)) +
                           ", expected " + expected);
}

Status checkSky(const SkyLook& s, const std::string& file) {
    struct Limit {
        const char* field;
        float value, lo, hi;
    };
    const Limit limits[] = {
        {"sunElevation", s.sunElevation, -90, 90},
        {"sunAzimuth", s.sunAzimuth, -360, 360},
        {"discSize", s.discSize, 0, 45},
        {"discGlow", s.discGlow, 0, 1},
        {"lightIntensity", s.lightIntensity, 0, 8},
        {"fogStart", s.fogStart, 0, 1e6f},
        {"stars", s.stars, 0, 1},
        {"shadowStrength", s.shadowStrength, 0, 1},
    };
    for (const Limit& l : limits) {
        if (Status st = checkRange(file, l.field, l.value, l.lo, l.hi); !st) return st;
    }
    if (!(s.fogEnd > s.fogStart)) {
        return Status::failure(file + ": sky.fogEnd = " + describeJson(Json(s.fogEnd)) +
                               ", expected more than fogStart (" + describeJson(Json(s.fogStart)) +
                               ")");
    }
    return {};
}

}  // namespace

Result<MaterialDef> parseMaterial(const std::string& text, const std::string& fileName) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return Result<MaterialDef>::failure(fileName + ": not valid JSON");
    if (!j.is_object())
        return Result<MaterialDef>::failure(fileName + ": expected an object of fields");
    MaterialDef def;
    ReadContext ctx(nullptr, nullptr);
    // Field paths read "<file>: sky.zenith = ..." in messages.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto* member = findMember(recordTable<MaterialDef>().members(), it.key());
        if (!member)
            return Result<MaterialDef>::failure(fileName + ": " + it.key() + ": unknown field");
        if (Status s = member->read(def, it.value(), ctx, it.key()); !s) {
            return Result<MaterialDef>::failure(fileName + ": " + s.error());
        }
    }
    def.isSky = j.contains("sky");
    if (def.isSky && (j.contains("color") || j.contains("emissive"))) {
        return Result<MaterialDef>::failure(fileName + ": a sky material has no color or emissive");
    }
    if (def.isSky) {
        if (Status s = checkSky(def.sky, fileName); !s)
            return Result<MaterialDef>::failure(s.error());
    }
    return def;
}

}  // namespace engine
