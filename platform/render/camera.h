#pragma once

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/math.h"

namespace engine {

class Scene;

// A view into the scene from its object's pose, looking along the object's +z with +y up.
// Several cameras may sit in a scene; game code switches between them by showing and hiding
// their objects, and the one shown renders (see shown()).
class Camera : public Component {
  public:
    float fov = 60;     // vertical field of view, degrees
    float near = 0.3f;  // metres
    float far = 1000;   // metres

    static void describe(ComponentTable<Camera>& t);

    // World to view: the object's pose without its scale; view space keeps +z forward.
    Mat4 view() const;
    // View to clip space (OpenGL depth from -1 to 1) for a width / height `aspect`.
    Mat4 projection(float aspect) const;

    // The camera that renders: the first active camera on an object tagged "MainCamera", else
    // the first active camera in scene order; null when none is active.
    static Camera* shown(Scene& scene);
};

}  // namespace engine
