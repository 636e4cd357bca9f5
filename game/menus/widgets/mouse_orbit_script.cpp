/*
 * Keeps an object at a set distance from a target and eases it towards a goal pose worked out
 * afresh each frame. Start-up takes yaw and pitch from the object's present rotation and hooks
 * listeners onto an event trigger. Those listeners do little more than flip isDrag; while it is
 * set, the frame update reads the mouse axes itself. It then clamps the pitch, builds the goal
 * from both angles and moves part of the way there.
 */
#include "game/menus/widgets/mouse_orbit_script.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event_trigger.h"

namespace game {

namespace {

// Drag gains are per pixel of this fixed factor, not of the frame time; the idle turn is per
// frame, so it follows the frame rate.
constexpr float kDragFactor = 0.02f;
// At 60 frames a second this makes 2.4 degrees a second, a full circle in 150 seconds.
constexpr float kIdleTurn = 0.04f;  // degrees per frame

// A quaternion and its negative are the same rotation, so flipping the sign on a negative dot
// product takes the shorter way round. Blending by component shortens the result, hence the
// normalize.
Quat nlerpClamped(Quat from, Quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                               from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

void MouseOrbitScript::describe(ComponentTable<MouseOrbitScript>& t) {
    t.field("target", &MouseOrbitScript::target);
    t.field("distance", &MouseOrbitScript::distance);
    t.field("lerpSpeed", &MouseOrbitScript::lerpSpeed);
    t.field("xSpeed", &MouseOrbitScript::xSpeed);
    t.field("ySpeed", &MouseOrbitScript::ySpeed);
    t.field("yMinLimit", &MouseOrbitScript::yMinLimit);
    t.field("yMaxLimit", &MouseOrbitScript::yMaxLimit);
    t.field("isDrag", &MouseOrbitScript::isDrag);
    t.operation("HandleDragEvent", &MouseOrbitScript::HandleDragEvent);
}

float MouseOrbitScript::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void MouseOrbitScript::onStart() {
    Vec3 euler = transform().eulerAngles();
    // The fields are named after the mouse axes: x holds the turn about the y axis, and y the turn
    // about the x axis.
    x = euler.y;
    y = euler.x;
    HandleDragEvent();
    if (auto* body = getComponent<Rigidbody>()) body->freezeRotation = true;
    engine().time().timeScale = 1;
}

// Whatever element carries the scene's first active event trigger steers the camera.
void MouseOrbitScript::HandleDragEvent() {
    auto* trigger = scene().findFirst<EventTrigger>();
    if (!trigger) return;
    trigger->addListener(PointerEventType::Drag, *this,
                         [this](const PointerEventData& e) { OnPointerDrag(e); });
    trigger->addListener(PointerEventType::EndDrag, *this,
                         [this](const PointerEventData&) { isDrag = false; });
}

void MouseOrbitScript::OnPointerDrag(const PointerEventData&) {
    log().write("Drag");
    isDrag = true;
}

void MouseOrbitScript::OnEndDrag(const PointerEventData&) { isDrag = false; }

void MouseOrbitScript::onUpdate() {
    if (isDrag) {
        const Input* input = engine().service<Input>();
        float dx = input ? input->axis("Mouse X") : 0;
        float dy = input ? input->axis("Mouse Y") : 0;
        x += dx * xSpeed * kDragFactor;
        y -= dy * ySpeed * kDragFactor;
    } else {
        x += kIdleTurn;
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    rotation = quatFromEuler({y, x, 0});
    // The offset is turned by the goal rotation, so at the goal the object's local +z axis points
    // at the target.
    position = rotation * Vec3(0, 0, -distance) + target->position();
    // At lerpSpeed 15 and 60 frames a second t is 0.25, a quarter of the remaining way. A frame
    // longer than 1/15 second would pass 1, so both blends clamp it and land on the goal.
    const float t = lerpSpeed * time().deltaTime;
    transform().setRotation(nlerpClamped(transform().rotation(), rotation, t));
    transform().setPosition(glm::mix(transform().position(), position, std::clamp(t, 0.0f, 1.0f)));
}

}  // namespace game
