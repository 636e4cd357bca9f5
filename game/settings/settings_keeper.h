#pragma once

#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// Puts the player's settings into effect when the game starts, and under "auto" quality
// measures the first start's frames to pick the tier, which it stores so later starts need no
// measuring. Its object lives for the whole run, so the measurement may span the splash and
// the menu.
class SettingsKeeper : public Component {
  public:
    // Frames with a 3D scene left out before measuring (shaders compile, the first loads), and
    // then measured.
    static constexpr int kSettleFrames = 60;
    static constexpr int kMeasuredFrames = 120;

    static void describe(ComponentTable<SettingsKeeper>& t);

    void onCreate() override;
    void onUpdate() override;

  private:
    int m_settle = kSettleFrames;
    std::vector<double> m_work;  // milliseconds of each measured frame
};

}  // namespace game
