#pragma once

#include <vector>

#include "platform/core/math.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// Where moving objects are drawn. Physics steps at its fixed rate, so a body's state moves in
// steps of game time however often frames come; what is drawn stands between the last two
// physics states by the share of a step that the frame's game time runs past the last one,
// so motion looks even at any display rate. Game code reads the stepped state from the
// transforms as before; only drawing (the renderer, and cameras that follow a body) asks here.
// The physics world provides it as a service.
class DrawnPoses {
  public:
    // An object drawn away from its transform this frame, children and all: its drawn world
    // matrix is `offset` × its world matrix.
    struct Offset {
        const GameObject* object = nullptr;
        Mat4 offset{1};
    };
    virtual ~DrawnPoses() = default;
    // This frame's offsets, of the bodies that moved in the last step (usually a few).
    virtual const std::vector<Offset>& drawnOffsets() = 0;
};

// The offset `object` is drawn with: that of the nearest of it and its ancestors in
// `offsets`; identity when none is there.
Mat4 drawnOffset(const std::vector<DrawnPoses::Offset>& offsets, const GameObject& object);

struct DrawnPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};
// The world pose `t` is drawn at, through the engine's DrawnPoses service (its own pose when
// the engine has none).
DrawnPose drawnPose(Engine& engine, const Transform& t);

}  // namespace engine
