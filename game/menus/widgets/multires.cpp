/*
 * Stretches a sprite object horizontally, once at start, by a factor taken from the screen's size.
 * The orientation request goes out in any case, but only an object with a mesh renderer is
 * stretched.
 */
#include "game/menus/widgets/multires.h"

#include "platform/app/app.h"
#include "platform/render/mesh_renderer.h"

namespace game {

// A 1920 × 1080 screen gives 0.6 * 1920 / 1080, about 1.067.
float resolutionFactor(int screenWidth, int screenHeight) {
    // Left to right in single precision, as the content was tuned with.
    return 480.0f / 800.0f * static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
}

void stretchToScreen(Transform& object, float factor) {
    Vec3 scale = object.localScale();
    object.setLocalScale({scale.x * factor, scale.y, scale.z});
    // The position is scaled along with the width, so the gaps between sprites grow in step with
    // the sprites.
    Vec3 at = object.localPosition();
    object.setLocalPosition({at.x * factor, at.y, at.z});
}

void Multires::describe(ComponentTable<Multires>& t) {
    t.field("x", &Multires::x);
    t.field("y", &Multires::y);
}

void Multires::onStart() {
    x = 800;
    y = 480;
    App& app = *engine().service<App>();
    const float factor = resolutionFactor(app.screenWidth(), app.screenHeight());
    app.requestOrientation(ScreenOrientation::LandscapeLeft);
    render = Ref<MeshRenderer>(getComponent<MeshRenderer>());
    if (!render) return;
    stretchToScreen(transform(), factor);
}

}  // namespace game
