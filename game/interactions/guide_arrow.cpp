#include "game/interactions/guide_arrow.h"

#include "game/interactions/collision_layers.h"
#include "game/interactions/look_at_check_point.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"

namespace game {

namespace {
// Metres short of the target that a ray may end and still see it: the gate's own posts.
constexpr float kSightSlack = 3;
constexpr float kGateHeight = 1.5f;  // metres above the checkpoint's origin the player looks at
}  // namespace

void GuideArrow::describe(ComponentTable<GuideArrow>& t) {
    t.field("handler", &GuideArrow::handler);
    t.field("car", &GuideArrow::car);
    t.field("insideView", &GuideArrow::insideView);
    t.field("shape", &GuideArrow::shape);
    t.field("hover", &GuideArrow::hover);
    t.field("maxTilt", &GuideArrow::maxTilt);
    t.field("hudDistance", &GuideArrow::hudDistance);
    t.field("hudHeight", &GuideArrow::hudHeight);
    t.field("hudScale", &GuideArrow::hudScale);
    t.field("hudTilt", &GuideArrow::hudTilt);
}

bool GuideArrow::lineOfSight(Vec3 from, Vec3 to) const {
    auto* world = engine().service<PhysicsWorld>();
    if (!world) return true;
    const Vec3 way = to - from;
    const float length = glm::length(way);
    if (length < kSightSlack) return true;
    // The car's own body does not hide what is ahead of it.
    const std::uint32_t mask = kDefaultRaycastLayers & ~(1u << kVehicleLayer);
    RaycastHit hit;
    if (!world->raycast(from, way / length, length, hit, mask)) return true;
    return hit.distance >= length - kSightSlack;
}

Camera* GuideArrow::shownCamera() {
    if (scene().structureVersion() != m_cameraVersion) {
        m_camera = Ref<Camera>(Camera::shown(scene()));
        m_cameraVersion = scene().structureVersion();
    }
    return m_camera.get();
}

void GuideArrow::onLateUpdate() {
    Transform* target = handler->currentTarget();
    Camera* camera = shownCamera();
    if (!target || !camera) return;
    const Transform& view = camera->transform();
    const Transform& body = car->transform();
    const Vec3 goal = target->position();
    // Only the in-car view: the finish camera rides with the car too, but looks at it from
    // outside.
    m_onHud = &camera->gameObject() == insideView.get();

    if (m_onHud) {
        const Vec3 at = view.position() + view.forward() * hudDistance + view.up() * hudHeight;
        transform().setPosition(at);
        transform().setRotation(hudRotation(view.rotation(), goal - body.position(), hudTilt));
        transform().setLocalScale(Vec3(hudScale));
    } else {
        const Vec3 at = handler->transform().position() + Vec3(0, hover, 0);
        transform().setPosition(at);
        transform().setRotation(guideRotation(at, goal, view.position(), maxTilt));
        transform().setLocalScale(Vec3(1));
    }

    const GuideSight sight{view.position(), view.forward(), body.position(), body.forward(), goal};
    const bool plain = target->gameObject().activeInHierarchy() && aheadInView(sight, plainView) &&
                       lineOfSight(view.position(), goal + Vec3(0, kGateHeight, 0));
    if (shape->activeSelf() == plain) shape->setActive(!plain);
}

}  // namespace game
