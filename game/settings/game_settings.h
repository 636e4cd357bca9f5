#pragma once

#include <cstdint>
#include <string>

#include "platform/render/render_settings.h"

namespace engine {
class Engine;
class Prefs;
}  // namespace engine

namespace game {

enum class QualityChoice { Auto = 0, Low = 1, Medium = 2, High = 3 };
enum class ControlScheme { Buttons = 0, Split = 1, Tilt = 2 };

// The player's settings as saved progress holds them under our own keys, and what they change
// in the engine: the two volumes, the picture quality, the frame cap and tilt steering. The
// on-screen control layout and the ghost are read by the components they concern.
struct GameSettings {
    float sound = 1;  // 0 to 1
    float music = 1;
    QualityChoice quality = QualityChoice::Auto;
    // The tier "auto" picked at the first start; Auto (0) until it has measured.
    QualityChoice autoPicked = QualityChoice::Auto;
    int frameCap = 60;  // 30, 60, or 0 for unlimited
    ControlScheme controls = ControlScheme::Buttons;
    bool leftHanded = false;
    bool ghost = false;

    // Values outside their range (a hand-edited store) read as the nearest allowed one.
    static GameSettings load(const engine::Prefs& prefs);
    void save(engine::Prefs& prefs) const;

    // The tier the renderer uses: the chosen one, or under "auto" the measured one; none while
    // "auto" has not measured yet (the renderer keeps what it started with).
    bool tier(engine::QualityTier& out) const;
    // Takes effect at once: volumes of voices already playing too.
    void apply(engine::Engine& engine) const;
};

// The captions of the settings panel's choices.
std::string qualityCaption(const GameSettings& s);
std::string frameCapCaption(int frameCap);
std::string controlsCaption(ControlScheme layout);

// Saved progress back to a fresh start (cash, vehicles, levels, the rating schedule), keeping
// the settings and the answer to the terms. Every other key is written back to the value it
// reads as when absent, through the store's durable writes.
void resetProgress(engine::Prefs& prefs);

}  // namespace game
