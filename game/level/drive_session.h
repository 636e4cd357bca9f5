#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What the vehicle's trigger handler asks of the scene's driver when a drive ends at a finish
// or a fail volume: the level driver in "GamePlay", free drive in "FreeMode". Provided by the
// driver's component and found in the scene.
class DriveSession {
  public:
    // What the fail camera turns to; null when the drive has none.
    virtual engine::GameObject* sessionEndPoint() const = 0;
    virtual void hideDrivingControls() = 0;
    virtual void showFailedPicture() = 0;
    virtual void finishDrive() = 0;
    virtual void failDrive() = 0;
    // The drive has its outcome: what the car still rolls into neither ends it again nor pays.
    virtual bool driveOver() const = 0;
    // The finish or a fail zone was reached and its sequence runs: a budget stands from here,
    // so a clock that runs out during the sequence does not overtake it.
    virtual void holdBudget() = 0;

  protected:
    ~DriveSession() = default;
};

}  // namespace game
