/*
 * Builds the view and projection matrices of a camera and picks the one that renders. The view
 * inverts a pose made of position and rotation alone, so an object's scale never stretches the
 * picture.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"

namespace engine {

void Camera::describe(ComponentTable<Camera>& t) {
    t.field("fov", &Camera::fov);
    t.field("near", &Camera::near);
    t.field("far", &Camera::far);
}

Mat4 Camera::view() const {
    const Transform& t = transform();
    Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Mat4 Camera::projection(float aspect) const {
    // These limits keep the projection's divisions finite, and far depends on the corrected near.
    // With near 5 and far 2, the far plane becomes 5.005.
    float n = glm::max(near, 1e-3f);
    float f = glm::max(far, n * 1.001f);
    float fovy = glm::radians(glm::clamp(fov, 1.0f, 179.0f));
    return glm::perspectiveLH_NO(fovy, glm::max(aspect, 1e-3f), n, f);
}

Camera* Camera::shown(Scene& scene) {
    Camera* first = nullptr;
    for (Component* c : scene.order()) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (!cam || !cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().compareTag("MainCamera")) return cam;
        if (!first) first = cam;
    }
    return first;
}

}  // namespace engine
