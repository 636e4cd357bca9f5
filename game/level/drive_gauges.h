#pragma once

#include <cstddef>
#include <optional>

#include "game/level/line_tracker.h"
#include "game/level/route_plan.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class DriveController;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The driving screen's gauges: the driven car's speed in km/h on `speedLabel`, and how much of
// the level's driving line lies behind it as the width of `progressFill` (its right anchor,
// from 0 to 1 of the bar it fills). Reads the level driver's car and level every frame.
class DriveGauges : public Component {
  public:
    Ref<engine::Text> speedLabel;
    Ref<engine::RectTransform> progressFill;

    static void describe(ComponentTable<DriveGauges>& t);

    void onStart() override;
    void onUpdate() override;

  private:
    void showSpeed(int kmh);
    void showShare(float share);

    const LevelInfo* m_level = nullptr;  // the level m_line was made for
    std::optional<RoutePlan> m_line;
    LineTracker m_tracker;
    int m_shownSpeed = -1;
};

}  // namespace game
