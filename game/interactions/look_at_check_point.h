#pragma once

#include <cstdint>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

struct LevelInfo;

// The checkpoint handler: rides with the driven vehicle, turns its own object (the guide
// arrow) towards the current level's next checkpoint and then its end point, adds 30 seconds
// per checkpoint passed and shows the next one; a fall-out zone ("GameOver") ends the drive as
// a crash in the "Game Over" scene.
class LookAtCheckPoint : public Component {
  public:
    static Ref<LookAtCheckPoint> instance;  // never set

    bool check = false;     // not used
    float lerpSpeed = 100;  // not used

    static void describe(ComponentTable<LookAtCheckPoint>& t);

    // A completed outcome 4 s of game time after the start (nothing in the game starts it).
    Routine rigidbodycycle();
    Routine waitforlevelComplete();

    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(GameObject& other) override;

    // Checkpoints passed in this level.
    std::int32_t passed() const { return count; }
    // What the arrow points at now: the next checkpoint, or the end point after the last one.
    Transform* currentTarget() const;

  private:
    // The level driver's record of this level.
    const LevelInfo& level() const;

    std::int32_t levelPrefs = 0;
    Ref<Transform> activeCheckPoint;  // not used
    std::int32_t count = 0;
    bool isGameCompleted = false;  // never set
};

}  // namespace game
