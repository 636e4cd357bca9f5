/*
 * Stretches its own sprite at start and offers the position part of that stretch as a static
 * helper for other objects. Both work out the factor from the screen size at the moment of the
 * call.
 */
#include "game/menus/widgets/multiresolution_object.h"

#include "game/menus/widgets/multires.h"
#include "platform/app/app.h"
#include "platform/render/mesh_renderer.h"

namespace game {

namespace {

float currentFactor(Engine& engine) {
    App& app = *engine.service<App>();
    return resolutionFactor(app.screenWidth(), app.screenHeight());
}

}  // namespace

void MultiresolutionObject::describe(ComponentTable<MultiresolutionObject>& t) {
    t.field("x", &MultiresolutionObject::x);
    t.field("y", &MultiresolutionObject::y);
}

// Works on the x found at the time, so repeated calls compound: at factor 1.2 an x of 100 becomes
// 120, then 144. The object's scale stays as it is.
void MultiresolutionObject::MultiScaleX(GameObject& obj) {
    Scene* scene = obj.scene();
    if (!scene) return;  // not in a scene: no screen to adapt to
    Transform& t = obj.transform();
    Vec3 at = t.localPosition();
    t.setLocalPosition({at.x * currentFactor(scene->engine()), at.y, at.z});
}

void MultiresolutionObject::onStart() {
    x = 800;
    y = 480;
    engine().service<App>()->requestOrientation(ScreenOrientation::LandscapeLeft);
    render = Ref<MeshRenderer>(getComponent<MeshRenderer>());
    if (!render) return;
    stretchToScreen(transform(), currentFactor(engine()));
}

}  // namespace game
