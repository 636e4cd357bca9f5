/*
 * Makes its object chase one entry of a candidate list, a step per frame. Start picks the first
 * entry, SwitchTarget can change the choice later, and the late update passes the current target
 * and the tuning fields to chaseStep.
 */
#include "game/interactions/smooth_follow_arrow.h"

#include <string>

#include "game/level/smooth_follow.h"

namespace game {

void SmoothFollowArrow::describe(ComponentTable<SmoothFollowArrow>& t) {
    t.field("target", &SmoothFollowArrow::target);
    t.field("distance", &SmoothFollowArrow::distance);
    t.field("height", &SmoothFollowArrow::height);
    t.field("heightDamping", &SmoothFollowArrow::heightDamping);
    t.field("rotationDamping", &SmoothFollowArrow::rotationDamping);
    t.field("cameraTargets", &SmoothFollowArrow::cameraTargets);
    t.field("CameraTarget", &SmoothFollowArrow::CameraTarget);
    t.operation("SwitchTarget", &SmoothFollowArrow::SwitchTarget);
}

void SmoothFollowArrow::SwitchTarget(int id) {
    // A number outside the list (an arrow left without candidates) keeps the current target
    // instead of reading past the list.
    if (id < 1 || id > static_cast<int>(cameraTargets.size())) {
        log().write("SmoothFollowArrow: no candidate " + std::to_string(id) + " (" +
                    std::to_string(cameraTargets.size()) + " in the list)");
        return;
    }
    // Ids start at 1 and the vector at 0: of three candidates, id 3 takes element 2.
    CameraTarget = cameraTargets[static_cast<std::size_t>(id - 1)];
    target = Ref<Transform>(&CameraTarget->transform());
}

// A target set beforehand is replaced if the list has an entry; with an empty list it stays.
void SmoothFollowArrow::onStart() { SwitchTarget(1); }

void SmoothFollowArrow::onLateUpdate() {
    if (!target) return;
    chaseStep(transform(), *target, {distance, height, heightDamping, rotationDamping},
              time().deltaTime);
}

}  // namespace game
