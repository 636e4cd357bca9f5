#pragma once

#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace game {

// The splash: preloads an interstitial and a rewarded video through the ad service (which
// must be alive already), keeps the screen lit, and after 3.5 s of game time loads
// "Main Menu".
class SplashController : public engine::Component {
  public:
    static void describe(engine::ComponentTable<SplashController>& t);

    void onStart() override;
    void LoadSplash();

    static constexpr float kSeconds = 3.5f;  // game time
};

}  // namespace game
