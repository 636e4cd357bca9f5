#pragma once

namespace game {

// The coins the player's vehicle has collected in this drive. The level driver pays for them at
// the finish; the vehicle's trigger handler, a module above the level, keeps the count and
// implements this on its component, so the driver finds it by type in the scene.
class CoinCount {
  public:
    virtual int coinsCollected() const = 0;

  protected:
    ~CoinCount() = default;
};

}  // namespace game
