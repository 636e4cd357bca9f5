#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Text;
}

namespace game {

using namespace engine;

// Scores the tagged objects its body touches (footballs, cards, bottles, "vlc" objects,
// boxes, targets, pipes), each once: a scored object loses its tag. A hit shows a feedback
// object for a second, and some hits let objects fall or fly.
class GetPoints : public Component {
  public:
    static Ref<GetPoints> instance;

    std::int32_t score = 0;
    Ref<GameObject> foot;                    // feedback for 10-point hits
    Ref<GameObject> tri;                     // feedback for most 20-point hits
    Ref<GameObject> vlc;                     // feedback for "vlc" hits
    Ref<Transform> prefab;                   // template copied where a target was hit
    std::vector<Ref<GameObject>> footballs;  // replaced at start by the shown "cards" objects
    Ref<engine::Text> scoreText;             // optional: shows `score` on the HUD

    static void describe(ComponentTable<GetPoints>& t);

    Routine off();

    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(GameObject& other) override;
    void onCollisionEnter(const Collision& collision) override;

  private:
    void award(int points);  // adds to the score, shows it, hides the feedback in 1 s
    void release(GameObject& object);
    void hitTarget(GameObject& target);
};

}  // namespace game
