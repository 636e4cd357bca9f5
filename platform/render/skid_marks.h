#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/math.h"

namespace engine {

// Dark stripes a sliding tyre leaves on the ground, laid by game code one piece at a time
// along each wheel's track and drawn by the particle pass. A piece stays for `lifetime`
// seconds, fading out over its last `fadeSeconds`; past `maxSegments` the oldest goes first,
// so a long drift costs a bounded number of quads. Nothing is laid while the render settings
// have the effects off.
class SkidMarks : public Component {
  public:
    static constexpr int kTracks = 4;

    float width = 0.22f;       // metres across a stripe
    float pieceLength = 0.3f;  // metres a track moves before a new piece is laid
    float lifetime = 12;       // seconds of game time
    float fadeSeconds = 4;     // the last part of the lifetime, over which a piece fades
    Color color{0.04f, 0.04f, 0.04f, 0.55f};
    std::int32_t maxSegments = 600;

    struct Segment {
        Vec3 from{0}, to{0};
        Vec3 normal{0, 1, 0};  // the ground's, for laying the stripe flat
        float strength = 1;    // 0 to 1: how dark the slide that laid it was
        float age = 0;         // seconds of game time
    };

    static void describe(ComponentTable<SkidMarks>& t);

    // Carries track `track` (0 to kTracks - 1) on to a point on the ground; a track that was
    // lifted starts there without a piece.
    void extend(int track, Vec3 point, Vec3 normal, float strength);
    // The tyre left the ground or stopped sliding: the next extend() starts a fresh stripe.
    void lift(int track);

    // Ages the pieces by `dt` seconds and drops those past their lifetime.
    void age(float dt);

    const std::deque<Segment>& segments() const { return m_segments; }
    // The opacity of a piece: the colour's alpha times its strength, fading at its end of life.
    float alphaOf(const Segment& s) const;

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

  private:
    bool effectsOn() const;

    std::deque<Segment> m_segments;  // oldest first
    struct Track {
        Vec3 last{0};
        bool down = false;
    };
    std::array<Track, kTracks> m_tracks{};
};

}  // namespace engine
