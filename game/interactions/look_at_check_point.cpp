#include "game/interactions/look_at_check_point.h"

#include <stdexcept>
#include <string>

#include "game/level/hud_camera_script.h"
#include "game/level/saved_progress.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"

namespace game {

Ref<LookAtCheckPoint> LookAtCheckPoint::instance;

namespace {

constexpr float kCheckPointBonus = 30;  // seconds of budget per checkpoint

// The next checkpoint after `passed` of them, or the end point once all are passed.
const Ref<Transform>& targetAfter(const LevelInfo& l, std::int32_t passed) {
    auto i = static_cast<std::size_t>(passed);
    return i >= l.checkPoints.size() ? l.EndPoint : l.checkPoints[i];
}

}  // namespace

void LookAtCheckPoint::describe(ComponentTable<LookAtCheckPoint>& t) {
    t.field("check", &LookAtCheckPoint::check);
    t.field("lerpSpeed", &LookAtCheckPoint::lerpSpeed);
    t.operation("rigidbodycycle", &LookAtCheckPoint::rigidbodycycle);
    t.operation("waitforlevelComplete", &LookAtCheckPoint::waitforlevelComplete);
}

void LookAtCheckPoint::onStart() {
    engine().time().timeScale = 1;
    levelPrefs = prefs().getInt(saved::kLevel);
}

const LevelInfo& LookAtCheckPoint::level() const {
    // The level driver resolved the saved level against its list at set-up; following its
    // answer keeps the arrow, the checkpoints and the autopilot on one level.
    const LevelInfo* active = HudCameraScript::instance->activeLevel();
    if (!active) throw std::logic_error("the level driver has not set a level up yet");
    return *active;
}

Transform* LookAtCheckPoint::currentTarget() const { return targetAfter(level(), count).get(); }

void LookAtCheckPoint::onUpdate() { transform().lookAt(targetAfter(level(), count)->position()); }

void LookAtCheckPoint::onTriggerEnter(GameObject& other) {
    // A drive with its outcome keeps its budget, and a fall after it changes nothing stored.
    if (HudCameraScript::instance->driveOver()) return;
    const std::string tag = other.tag();
    if (tag == "CheckPoint") {
        const LevelInfo& l = level();
        const std::size_t total = l.checkPoints.size();
        // Every checkpoint is passed already: a further entry is not one of this level's, and
        // counting it would point the arrow past the list.
        if (static_cast<std::size_t>(count) >= total) {
            log().write("LookAtCheckPoint: " + other.path() + " entered after the level's " +
                        std::to_string(total) + " checkpoints; ignored");
        } else {
            other.setActive(false);
            log().write("is triggerd");
            count = count + 1;
            HudCameraScript::instance->mytime += kCheckPointBonus;
            targetAfter(l, count)->gameObject().setActive(true);
        }
    }
    if (tag == "GameOver") {
        log().write("okie");
        if (HudCameraScript::instance->endDrive(Outcome::Crash, 0, 0))
            engine().scenes().load("Game Over");
    }
}

Routine LookAtCheckPoint::rigidbodycycle() {
    co_await WaitSeconds{0.5};
    start(waitforlevelComplete());
}

Routine LookAtCheckPoint::waitforlevelComplete() {
    co_await WaitSeconds{3.5};
    HudCameraScript::instance->LevelComplete();
}

}  // namespace game
