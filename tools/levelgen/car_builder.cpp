#include "tools/levelgen/car_builder.h"

#include "game/interactions/collision_layers.h"
#include "platform/vehicle/vehicle_mesh_builder.h"
#include "tools/levelgen/effects_builder.h"
#include "tools/levelgen/hud_builder.h"
#include "tools/levelgen/interaction_builder.h"
#include "tools/levelgen/night_lights_builder.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

using engine::Vec3;

constexpr float kPadPush = 30;     // m/s² for the pad's tenth of a second: about 3 m/s more
constexpr float kCoinFlight = 60;  // m/s, fast enough to catch the camera at top speed

// The reactions to the level's volumes, the dents and the bonus scores, with everything they
// point at in the scene.
void addInteractions(Json& car, std::size_t index) {
    const std::string self = carPath(index);
    Json force = component("Force");
    force["ForcePulse"] = kPadPush;
    force["camrcc"] = "OutSideCamera";
    force["camanim"] = self + "/FinishView";
    force["prefab"] = kBrokenBox;
    force["speed"] = kCoinFlight;
    force["TargetPos"] = kCoinTarget;
    force["coinstext"] = hud::kCoinLabel;
    force["cameraFollow"] = "OutSideCamera";
    force["BoxHit"] = "box_smash";
    force["CoinsPickClip"] = "coin";
    addComponent(car, force);
    Json value = component("ForceValue");
    value["speed"] = kPadPush;
    addComponent(car, value);
    Json damage = component("MeshDamage");
    // The body and what sits on it; the wheels keep their shape.
    Json dented = Json::array({self, self + "/Glass"});
    for (const char* lamp : {kHeadlights[0], kHeadlights[1], kTaillights[0], kTaillights[1]})
        dented.push_back(self + "/" + lamp);
    damage["optionalMeshList"] = dented;
    addComponent(car, damage);
    Json brakes = component("BrakeLights");
    brakes["lamps"] = Json::array({self + "/" + kTaillights[0], self + "/" + kTaillights[1]});
    brakes["tailMaterial"] = "taillight";
    brakes["brakeMaterial"] = "brakelight";
    addComponent(car, brakes);
    Json sound = component("VehicleSound");
    sound["engineNote"] = self + "/Engine";
    sound["tyres"] = self + "/Tyres";
    sound["landClip"] = "thump";
    sound["crashClip"] = "crash";
    sound["padClip"] = "whoosh";
    addComponent(car, sound);
    Json points = component("GetPoints");
    points["foot"] = hud::kPlus10;
    points["tri"] = hud::kPlus20;
    points["vlc"] = hud::kBonus;
    points["prefab"] = kTargetPieces;
    points["scoreText"] = hud::kScoreLabel;
    addComponent(car, points);
}

// The checkpoint handler rides above the roof: its small trigger passes through the
// checkpoint gates and the fall-out zone with the car, and it turns itself towards the next
// checkpoint. The arrow the player sees is its child, which places itself where the shown
// camera reads it: over the roof, or on the HUD from the in-car view.
Json guideArrow(const std::string& car, float height) {
    Json o = object("Arrow");
    place(o, {0, height, 0});
    Json sphere = component("SphereCollider");
    sphere["radius"] = 0.3;
    sphere["isTrigger"] = true;
    addComponent(o, sphere);
    addComponent(o, component("LookAtCheckPoint"));
    Json guide = object("Guide");
    Json follow = component("GuideArrow");
    follow["handler"] = car + "/Arrow";
    follow["car"] = car;
    follow["insideView"] = car + "/InsideView";
    follow["shape"] = car + "/Arrow/Guide/Shape";
    addComponent(guide, follow);
    Json shape = object("Shape");
    Json outline = object("Outline");
    place(outline, {0, -0.06f, 0});
    Json outlineMesh = component("MeshFilter");
    outlineMesh["mesh"] = "guide_arrow_outline";
    addComponent(outline, outlineMesh);
    addComponent(outline, meshRenderer("black", nullptr, false));
    addChild(shape, std::move(outline));
    Json body = object("Body");
    Json bodyMesh = component("MeshFilter");
    bodyMesh["mesh"] = "guide_arrow";
    addComponent(body, bodyMesh);
    addComponent(body, meshRenderer("guide", nullptr, false));
    addChild(shape, std::move(body));
    addChild(guide, std::move(shape));
    addChild(o, std::move(guide));
    return o;
}

// Shown a second after the finish in place of the chase camera: ahead of the car and to its
// right, looking back at it as it brakes to a stop.
Json finishView() {
    Json o = object("FinishView");
    o["tag"] = "MainCamera";
    o["active"] = false;
    place(o, {4.5f, 2.2f, 8}, {10, -150, 0});
    Json camera = component("Camera");
    camera["fov"] = 50;
    camera["far"] = 1200;
    addComponent(o, camera);
    return o;
}

Json soundObject(const char* name, const char* clip, bool playOnStart) {
    Json o = object(name);
    addComponent(o, loopingSound(clip, Loop::Effect, 1, playOnStart));
    return o;
}

}  // namespace

std::string carPath(std::size_t index) { return "Cars/Car" + std::to_string(index + 1); }

namespace {

// A lamp on the body's rounded end: on the right for `side` 1, mirrored for -1. Lamps cast no
// shadow: they sit on the body's surface, and the shadow pass has enough to draw.
Json lamp(const char* name, const engine::LampPlacement& at, float side, const std::string& mesh,
          const char* material) {
    Json o = object(name);
    place(o, {side * at.position.x, at.position.y, at.position.z}, {0, side * at.yaw, 0});
    Json filter = component("MeshFilter");
    filter["mesh"] = mesh;
    addComponent(o, filter);
    addComponent(o, meshRenderer(material, nullptr, false));
    return o;
}

void addWheels(Json& car, const engine::VehicleProfile& profile) {
    const engine::VehicleBody& body = profile.body;
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        Json wheel = object(names[i]);
        float x = (i % 2 == 0 ? -0.5f : 0.5f) * body.track;
        float z = (i < 2 ? 0.5f : -0.5f) * body.wheelbase;
        // The rim faces outwards on both sides: the left wheels are the right one mirrored.
        place(wheel, {x, body.wheelRadius, z}, {0, 0, 0}, {i % 2 == 0 ? -1.0f : 1.0f, 1, 1});
        Json wheelMesh = component("MeshFilter");
        wheelMesh["mesh"] = profile.wheelMeshName();
        addComponent(wheel, wheelMesh);
        addComponent(wheel, component("MeshRenderer"));
        addChild(car, std::move(wheel));
    }
}

}  // namespace

void addBodyParts(Json& car, const engine::VehicleProfile& profile) {
    Json glass = object("Glass");
    Json glassMesh = component("MeshFilter");
    glassMesh["mesh"] = profile.glassMeshName();
    addComponent(glass, glassMesh);
    // Glass lets the sun through; the roof and the pillars, part of the body, cast the cabin's
    // shadow, so the shadow pass has a few hundred triangles less per car.
    addComponent(glass, meshRenderer("car_glass", nullptr, false));
    addChild(car, std::move(glass));
    const engine::LampPlacement head = engine::headlightPlacement(profile);
    const engine::LampPlacement tail = engine::taillightPlacement(profile);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        addChild(car, lamp(kHeadlights[i], head, side, profile.headlightMeshName(), "headlight"));
        addChild(car, lamp(kTaillights[i], tail, side, profile.taillightMeshName(), "taillight"));
    }
    addWheels(car, profile);
}

Json buildCar(const engine::VehicleProfile& profile, std::size_t index, CarUse use) {
    const engine::VehicleBody& body = profile.body;
    Json o = object("Car" + std::to_string(index + 1));
    // An obstacle to the traffic: a waypoint vehicle that finds it in its rays slows and waits
    // instead of running it down.
    o["tag"] = "Hardle";
    o["active"] = false;
    Json mesh = component("MeshFilter");
    mesh["mesh"] = profile.bodyMeshName();
    addComponent(o, mesh);
    addComponent(o, component("MeshRenderer"));
    addComponent(o, component("Rigidbody"));
    Json hull = component("MeshCollider");
    hull["layer"] = game::kVehicleLayer;
    addComponent(o, hull);
    Json drive = component("DriveController");
    drive["profile"] = profile.name;
    addComponent(o, drive);
    addComponent(o, component("PlayerDriveInput"));
    addComponent(o, component("AudioSource"));
    addInteractions(o, index);

    Json inside = object("InsideView");
    inside["active"] = false;
    float eye = body.groundClearance + body.height + body.cabinHeight * 0.55f;
    place(inside, {-0.3f * body.width * 0.5f, eye, body.cabinOffset + 0.15f});
    Json camera = component("Camera");
    camera["fov"] = 70;
    camera["near"] = 0.1;
    camera["far"] = 1200;
    addComponent(inside, camera);
    addChild(o, std::move(inside));

    addBodyParts(o, profile);
    if (use == CarUse::Level)
        addChild(o, guideArrow(carPath(index),
                               body.groundClearance + body.height + body.cabinHeight + 0.45f));
    addChild(o, finishView());
    // Free drive follows the saved lighting mode too, so its cars need their lamps by night.
    addChild(o, carNightLights(body, carPath(index)));
    Json follow = object("FollowPoint");
    place(follow, {0, body.groundClearance + body.height * 0.5f, 0});
    addChild(o, std::move(follow));
    // The engine sounds whenever the car is shown; the tyres when it slides.
    addChild(o, soundObject("Engine", "engine_hum", true));
    addChild(o, soundObject("Tyres", "screech", false));
    addEffects(o, profile, carPath(index));
    return o;
}

Json buildChaseCamera(std::size_t vehicles) {
    Json o = object("OutSideCamera");
    o["tag"] = "MainCamera";
    place(o, {0, 40, -10});
    Json camera = component("Camera");
    camera["fov"] = 60;
    camera["far"] = 1200;
    addComponent(o, camera);
    Json follow = component("SmoothFollow");
    follow["distance"] = 6.5;
    follow["height"] = 2.4;
    follow["vehicles"] = Json::array();
    for (std::size_t i = 0; i < vehicles; ++i)
        follow["vehicles"].push_back(carPath(i) + "/FollowPoint");
    addComponent(o, follow);
    // In front of the lens, up and to the left, where the coin counter sits on the screen.
    Json coins = object("CoinTarget");
    place(coins, {-3.8f, 2.1f, 4.5f});
    addChild(o, std::move(coins));
    return o;
}

}  // namespace levelgen
