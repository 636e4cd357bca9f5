#include "game/level/smooth_follow.h"

#include <algorithm>
#include <cmath>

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

void chaseStep(Transform& camera, const Transform& target, const ChaseSettings& s, float deltaTime) {
    float wantedHeading = headingOf(target);
    float wantedHeight = target.position().y + s.height;
    float heading = headingOf(camera);
    float currentHeight = camera.position().y;

    heading = lerpAngle(heading, wantedHeading, std::clamp(s.rotationDamping * deltaTime, 0.0f, 1.0f));
    currentHeight = glm::mix(currentHeight, wantedHeight, std::clamp(s.heightDamping * deltaTime, 0.0f, 1.0f));

    Quat turn = quatFromEuler({0, heading, 0});
    Vec3 pos = target.position() - (turn * kForward) * s.distance;
    pos.y = currentHeight;
    camera.setPosition(pos);
    camera.lookAt(target);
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
    int vehicle = prefs().getInt("Vehicle") - 1;
    // The menu flow always saves a vehicle; a store that lost it still gets a camera that
    // follows the first one rather than an index outside the list.
    if (vehicle < 0 || vehicle >= static_cast<int>(vehicles.size())) vehicle = 0;
    if (!vehicles.empty()) target = vehicles[static_cast<std::size_t>(vehicle)];
}

void SmoothFollow::onUpdate() {
    if (!target) return;
    chaseStep(transform(), *target, {distance, height, heightDamping, rotationDamping}, time().deltaTime);
}

void SmoothFollow::ResetCar1() {
    transform().setPosition(target->position() + Vec3(0, 3, 0));
}

}  // namespace game
