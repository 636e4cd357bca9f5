/*
 * Turns a transform's stepped world pose into the pose to draw, using the first offset found on
 * the way from its object up to the root.
 */
#include "platform/core/drawn_poses.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine {

Mat4 drawnOffset(const std::vector<DrawnPoses::Offset>& offsets, const GameObject& object) {
    if (offsets.empty()) return Mat4(1);
    // Searching upward lets a listed child win over a listed parent; offsets are not combined.
    for (const GameObject* o = &object; o; o = o->parent())
        for (const DrawnPoses::Offset& d : offsets)
            if (d.object == o) return d.offset;
    return Mat4(1);
}

DrawnPose drawnPose(Engine& engine, const Transform& t) {
    DrawnPose pose{t.position(), t.rotation()};
    auto* poses = engine.service<DrawnPoses>();
    if (!poses) return pose;
    const Mat4 offset = drawnOffset(poses->drawnOffsets(), t.gameObject());
    if (offset == Mat4(1)) return pose;
    pose.position = Vec3(offset * Vec4(pose.position, 1));
    pose.rotation = glm::normalize(glm::quat_cast(glm::mat3(offset)) * pose.rotation);
    return pose;
}

}  // namespace engine
