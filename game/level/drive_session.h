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

  protected:
    ~DriveSession() = default;
};

}  // namespace game
