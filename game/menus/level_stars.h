#pragma once

#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// Ours, beside the level list: each level button's stars and best drive, from the keys of our
// own in saved progress, written each time the list opens. A level never finished shows no
// stars and no best.
class LevelStars : public Component {
  public:
    std::vector<float> budgets;         // seconds: level n's start time and its checkpoints' bonus
    std::vector<Ref<GameObject>> rows;  // level n's row of three stars (hidden until finished)
    std::vector<Ref<Image>> stars;  // three per level, level n's at 3(n − 1) to 3(n − 1) + 2
    std::vector<Ref<Text>> best;    // level n's best-drive label
    Color earned{1.0f, 0.82f, 0.23f, 1};
    Color missing{1, 1, 1, 0.25f};

    static void describe(ComponentTable<LevelStars>& t);

    void onEnable() override;

    // "29 s left, 12 coins"; empty before a finish.
    static std::string bestText(std::int32_t finished, std::int32_t timeLeft, std::int32_t coins);
};

}  // namespace game
