#pragma once

#include <cstddef>
#include <optional>

#include "game/level/ghost_run.h"
#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace game {

using namespace engine;

class HudCameraScript;

// Records the drive of "GamePlay" at the physics rate from GO, keeps it as the level's best
// when the level driver says it was (keepRun), and, with "SettingsGhost" at 1, replays the
// best drive kept before as a translucent copy of the car. The copy is meshes and nothing
// else: no body, no collider, no trigger, so nothing in the level can meet it. It looks like
// the car that set the record.
class GhostCar : public Component {
  public:
    // What every part of the copy is drawn with: a glowing material, so that a dark car's ghost
    // still shows, times the tint, whose alpha below 1 makes it translucent.
    Material material{"ghost"};
    Color tint{1, 1, 1, 0.45f};

    static void describe(ComponentTable<GhostCar>& t);

    void onStart() override;
    void onPhysicsStep() override;

    // Saves the drive recorded so far as the level's best; recording ends with it.
    void keepRun();

    const GhostRun& recording() const { return m_recording; }
    // The best drive being replayed; null when none (none kept, the setting off, or damaged).
    const GhostRun* replayed() const { return m_best ? &*m_best : nullptr; }
    // The copy of the car, built at GO (or when the setting is first on); null before, and when
    // nothing is replayed. Hidden while the setting is off.
    GameObject* look() const { return m_look.get(); }

  private:
    void loadBest();
    static GameObject& lookOf(const HudCameraScript& hud, int vehicle);
    void buildLook(GameObject& car);

    int m_level = 0;
    GhostRun m_recording;
    bool m_recordingOpen = true;
    bool m_loadTried = false;
    std::optional<GhostRun> m_best;
    std::size_t m_step = 0;  // physics steps since GO
    Ref<GameObject> m_look;
};

}  // namespace game
