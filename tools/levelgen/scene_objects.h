#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/math.h"
#include "tools/levelgen/json_writer.h"

namespace levelgen {

// Small makers for the scene file's objects and components, so the builders read as the tree
// they write.

// Millimetres are plenty for content, and short numbers keep the file small and its diffs calm.
inline double rounded(float v) {
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}

inline Json vec(engine::Vec3 v) { return Json::array({rounded(v.x), rounded(v.y), rounded(v.z)}); }
inline Json vec2(float x, float y) { return Json::array({rounded(x), rounded(y)}); }
inline Json color(engine::Color c) {
    return Json::array({rounded(c.r), rounded(c.g), rounded(c.b), rounded(c.a)});
}

inline Json object(const std::string& name) {
    Json o = Json::object();
    o["name"] = name;
    return o;
}

inline Json component(const std::string& type) {
    Json c = Json::object();
    c["type"] = type;
    return c;
}

inline void addComponent(Json& o, Json c) { o["components"].push_back(std::move(c)); }
inline void addChild(Json& o, Json child) { o["children"].push_back(std::move(child)); }

inline void place(Json& o, engine::Vec3 position, engine::Vec3 euler = {0, 0, 0},
                  engine::Vec3 scale = {1, 1, 1}) {
    if (position != engine::Vec3(0)) o["position"] = vec(position);
    if (euler != engine::Vec3(0)) o["rotation"] = vec(euler);
    if (scale != engine::Vec3(1)) o["scale"] = vec(scale);
}

// A call of an operation for a button's onClick.
inline Json binding(const std::string& target, const std::string& type,
                    const std::string& operation) {
    return Json{{"target", target}, {"component", type}, {"operation", operation}};
}

// The Euler angles (degrees, as scene files take them) of a rotation made of a pitch and a
// heading.
inline engine::Vec3 eulerOf(engine::Quat q) {
    engine::Vec3 e = engine::eulerFromQuat(q);
    for (int i = 0; i < 3; ++i)
        if (e[i] > 180) e[i] -= 360;
    return e;
}

inline std::string hex(engine::Color c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

inline Json meshRenderer(const std::string& material, const engine::Color* tint = nullptr,
                         bool shadows = true) {
    Json r = component("MeshRenderer");
    if (!material.empty()) r["material"] = material;
    if (tint) r["color"] = hex(*tint);
    if (!shadows) r["castShadows"] = false;
    return r;
}

// Nothing the generator places is ever dented (only the driven car's own body is), so every
// box takes the one-quad-per-face "cube": a sixteenth of the subdivided box's triangles, and
// the renderer merges such small still meshes into one draw per ground cell.
inline Json boxMesh() {
    Json m = component("MeshFilter");
    m["mesh"] = "cube";
    return m;
}

inline Json trigger(engine::Vec3 size) {
    Json c = component("BoxCollider");
    if (size != engine::Vec3(1)) c["size"] = vec(size);
    c["isTrigger"] = true;
    return c;
}

// An AudioSource whose own clip loops: music (under the music volume) or a car's engine and
// tyres. `playOnStart` sounds it whenever its object is shown.
enum class Loop { Music, Effect };
inline Json loopingSound(const std::string& clip, Loop kind, double volume, bool playOnStart) {
    Json c = component("AudioSource");
    c["clip"] = clip;
    c["loop"] = true;
    if (kind == Loop::Music) c["music"] = true;
    if (volume != 1) c["volume"] = volume;
    if (playOnStart) c["playOnStart"] = true;
    return c;
}

// A visible box without a collider (gates, stripes, pillars).
inline Json decoration(const std::string& name, engine::Vec3 position, engine::Vec3 scale,
                       const std::string& material, const engine::Color* tint = nullptr,
                       bool shadows = true) {
    Json o = object(name);
    place(o, position, {0, 0, 0}, scale);
    addComponent(o, boxMesh());
    addComponent(o, meshRenderer(material, tint, shadows));
    return o;
}

}  // namespace levelgen
