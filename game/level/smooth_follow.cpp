#include "game/level/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include "game/level/saved_progress.h"
#include "platform/core/drawn_poses.h"
#include "platform/store/prefs.h"

namespace game {

Ref<SmoothFollow> SmoothFollow::instance;

namespace {

float headingOf(const Transform& t) { return t.eulerAngles().y; }

// Interpolates angles in degrees the short way round the circle.
float lerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * t;
}

}  // namespace

void chaseStep(Transform& camera, const Transform& target, const ChaseSettings& s,
               float deltaTime) {
    // Trails the target where it is drawn, which between physics steps is not quite where it
    // is: a camera on the stepped pose would jolt once a step against the smoothly drawn car.
    DrawnPose drawn{target.position(), target.rotation()};
    if (Scene* scene = target.gameObject().scene()) drawn = drawnPose(scene->engine(), target);
    float wantedHeading = eulerFromQuat(drawn.rotation).y;
    float wantedHeight = drawn.position.y + s.height;
    float heading = headingOf(camera);
    float currentHeight = camera.position().y;

    heading =
        lerpAngle(heading, wantedHeading, std::clamp(s.rotationDamping * deltaTime, 0.0f, 1.0f));
    currentHeight =
        glm::mix(currentHeight, wantedHeight, std::clamp(s.heightDamping * deltaTime, 0.0f, 1.0f));

    Quat turn = quatFromEuler({0, heading, 0});
    Vec3 pos = drawn.position - (turn * kForward) * s.distance;
    pos.y = currentHeight;
    camera.setPosition(pos);
    camera.lookAt(drawn.position);
}

void SmoothFollow::describe(ComponentTable<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target);
    t.field("distance", &SmoothFollow::distance);
    t.field("height", &SmoothFollow::height);
    t.field("heightDamping", &SmoothFollow::heightDamping);
    t.field("rotationDamping", &SmoothFollow::rotationDamping);
    t.field("vehicles", &SmoothFollow::vehicles);
    t.operation("ResetCar1", &SmoothFollow::ResetCar1);
}

void SmoothFollow::onCreate() { instance = Ref<SmoothFollow>(this); }

void SmoothFollow::onStart() {
    if (vehicles.empty()) return;
    // The menu flow always saves a vehicle in range; a value outside the list is brought into
    // it the way the level driver does, so the camera follows the car that is driven.
    int last = static_cast<int>(vehicles.size());
    int vehicle = std::clamp(prefs().getInt(saved::kVehicle), 1, last);
    target = vehicles[static_cast<std::size_t>(vehicle - 1)];
}

void SmoothFollow::onUpdate() {
    if (!target) return;
    chaseStep(transform(), *target, {distance, height, heightDamping, rotationDamping},
              time().deltaTime);
}

void SmoothFollow::ResetCar1() { transform().setPosition(target->position() + Vec3(0, 3, 0)); }

}  // namespace game
