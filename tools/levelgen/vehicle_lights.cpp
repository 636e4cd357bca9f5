#include "tools/levelgen/night_lights_builder.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

// The light_pool mesh is laid out for lamps 1.8 m apart lighting 36 m of road; `scale`
// stretches it (x across, z along).
Json pool(const std::string& name, Vec3 at, float heading, Vec3 scale, const char* material) {
    Json o = object(name);
    o["active"] = false;
    place(o, at, {0, heading, 0}, scale);
    Json mesh = component("MeshFilter");
    mesh["mesh"] = "light_pool";
    addComponent(o, mesh);
    addComponent(o, meshRenderer(material, nullptr, false));
    return o;
}

Json lamp(const std::string& name, Vec3 at, Vec3 size, const char* material) {
    Json o = decoration(name, at, size, material, nullptr, false);
    o["active"] = false;
    return o;
}

Json nightGroup() {
    Json o = object("NightLights");
    addComponent(o, component("NightLights"));
    return o;
}

}  // namespace

Json carNightLights(const engine::VehicleBody& body, const std::string& carPath) {
    Json o = nightGroup();
    Json brakes = component("BrakeLights");
    brakes["car"] = carPath;
    brakes["lamps"] = Json::array({carPath + "/NightLights/TailGlow"});
    brakes["tailMaterial"] = "taillight_glow";
    brakes["brakeMaterial"] = "brake_glow";
    addComponent(o, brakes);
    // A few centimetres over the ground the wheels stand on: above the deck's top at rest and
    // under it only where the road rises ahead, which hides that part as a lit hill would.
    const float lift = 0.05f;
    const float front = body.length * 0.5f - 0.05f;
    addChild(o,
             pool("Headlights", {0, lift, front}, 0, {body.width / 1.8f, 1, 1}, "headlight_beam"));
    addChild(o, pool("TailGlow", {0, lift, -body.length * 0.5f}, 180,
                     {body.width / 1.8f * 0.2f, 1, 0.1f}, "taillight_glow"));
    return o;
}

Json trafficNightLights(bool truck) {
    // The traffic builder's boxes: a car's shell is 4 m long with its top at 1 m; a truck's cab
    // ends 3 m ahead and its load 3 m behind the middle.
    const float front = truck ? 3.02f : 2.02f, back = truck ? -3.06f : -2.02f;
    const float headY = truck ? 0.75f : 0.78f, tailY = truck ? 0.7f : 0.8f;
    const float x = truck ? 0.8f : 0.6f;
    Json o = nightGroup();
    const Vec3 head{0.4f, 0.16f, 0.04f}, tail{0.3f, 0.14f, 0.04f};
    addChild(o, lamp("HeadlampL", {-x, headY, front}, head, "headlight"));
    addChild(o, lamp("HeadlampR", {x, headY, front}, head, "headlight"));
    addChild(o, lamp("TaillampL", {-x, tailY, back}, tail, "taillight"));
    addChild(o, lamp("TaillampR", {x, tailY, back}, tail, "taillight"));
    addChild(o,
             pool("Beam", {0, 0.05f, front}, 0, {truck ? 0.9f : 0.7f, 1, 0.45f}, "traffic_beam"));
    return o;
}

}  // namespace levelgen
