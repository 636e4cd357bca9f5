#pragma once

#include <cstdint>
#include <vector>

#include "game/level/coin_count.h"
#include "game/level/drive_session.h"
#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Rigidbody;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The driven vehicle's reactions to the trigger volumes of a level: force pads push it, the
// finish and fail volumes end the level, boxes break and coins fly to the counter. It keeps
// the level's coin count, which the level driver turns into the earning.
class Force : public Component, public CoinCount {
  public:
    static Ref<Force> instance;

    bool forceenter = false;  // a pad's push is on
    bool cam = false;         // the chase camera is closing in again
    float ForcePulse = 0;     // a pad's push, units per second squared
    Ref<GameObject> camrcc;   // driving camera rig, hidden at the finish
    Ref<GameObject> camanim;  // finish camera
    Ref<engine::Rigidbody> rb;
    Ref<GameObject> prefab;    // broken-box template
    float speed = 0;           // coin flight, units per second of game time
    Ref<Transform> TargetPos;  // where collected coins fly to
    std::int32_t CoinsCollect = 0;
    Ref<engine::Text> coinstext;
    Ref<GameObject> cameraFollow;  // the camera the fail sequence lifts
    Ref<GameObject> end;           // the level's end point, from the level driver at start
    AudioClip BoxHit;
    AudioClip CoinsPickClip;

    static void describe(ComponentTable<Force>& t);

    void playBoxSound();
    void playCoinSound();
    void levelCrash();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;
    void onTriggerEnter(GameObject& other) override;

    int coinsCollected() const override { return CoinsCollect; }

    // Coins collected and still on their way to the counter.
    std::size_t coinsInFlight() const;

  private:
    // The scene's driver: the level driver, or free drive.
    DriveSession& session();
    void enterForce();
    void enterFinish();
    void enterBox(GameObject& box);
    void enterCoin(GameObject& coin);
    void enterFail();
    void showCoins();
    // The finish and a fail end the player's driving: control off, full brake.
    void takeTheWheel();
    // Where a collected coin flies: the counter's point in front of the view that is shown.
    Vec3 coinTarget();

    Routine ForceRoutine();
    Routine speedchange();
    Routine camswitch();
    Routine levelcomplete();
    // Each flight moves its own coin: a second coin taken on the way does not take the first
    // one's place.
    Routine Coin(Ref<GameObject> coin);
    Routine FailCam();

    Ref<GameObject> tempcoin;  // the coin most recently collected
    std::vector<Ref<GameObject>> m_flying;
    float m_pushLeft = 0;  // game seconds of the pad's push still to apply
};

}  // namespace game
