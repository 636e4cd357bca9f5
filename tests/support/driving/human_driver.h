#pragma once

// A test driver that drives the way a person at a keyboard does: it reads the road ahead from
// the deck itself (bends, narrow decks, gaps and their lips), reacts a quarter of a second
// late, holds keys (full left, full right or none; throttle, brake or none) and misjudges its
// speed by up to a tenth either way. Everything random comes from its seed.

#include <cstdint>
#include <deque>

#include "game/level/deck_path.h"
#include "platform/core/math.h"

namespace game::test {

// A small deterministic generator, the same on every standard library.
class DriverDice {
  public:
    explicit DriverDice(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Uniform in [0, 1).
    double next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return double((z ^ (z >> 31)) >> 11) / double(1ull << 53);
    }
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint64_t m_state;
};

// What a player knows of the car from driving it a while.
struct CarFeel {
    float wheelbase = 2.5f;    // metres
    float grip = 1.1f;         // the tyres' friction
    float topSpeed = 40;       // m/s
    float maxSteer = 35;       // degrees of the front wheels at standstill
    float highSpeedSteer = 6;  // degrees at top speed
    float steerSpeed = 200;    // degrees per second the front wheels turn while a key is held
    float steerLimit(float speed) const;
};

// What the driver sees in one frame.
struct DriverSight {
    double time = 0;  // seconds of game time
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 forward{0, 0, 1};
    engine::Vec3 up{0, 1, 0};
    float speed = 0;    // m/s along the car's forward
    float yawRate = 0;  // radians per second about +Y, positive turning right
    int wheelsOnGround = 4;
    bool go = false;  // the countdown has said GO
};

// The keys held through the next frame.
struct DriverKeys {
    int steer = 0;      // -1 left, 0 none, 1 right
    int pedal = 0;      // 1 throttle, -1 brake (and reverse), 0 none
    bool lift = false;  // press the lift button this frame
};

class HumanDriver {
  public:
    static constexpr float kReaction = 0.25f;    // seconds between seeing and acting
    static constexpr float kSpeedNoise = 0.10f;  // share the chosen speed is off by, at most

    HumanDriver(const DeckPath& deck, const CarFeel& car, std::uint64_t seed);

    DriverKeys drive(const DriverSight& sight);

    // What the drive so far has been.
    int lifts() const { return m_lifts; }
    int reversals() const { return m_reversals; }
    const DeckPath::Fix& fix() const { return m_fix; }
    // The speed the driver was aiming at when it last looked, m/s.
    float wantedSpeed() const { return m_wanted; }
    // The share of full lock the driver is steering with, as its taps average it.
    float wantedSteer() const { return m_acting.steer; }

  private:
    // A decision taken from what was seen at `time`, acted on kReaction later.
    struct Intent {
        double time = 0;
        float steer = 0;  // -1..1, the share of full lock wanted
        int pedal = 0;    // as DriverKeys
        bool go = false;
        float wanted = 0;  // m/s
    };

    Intent decide(const DriverSight& sight);
    float plannedSpeed(const DriverSight& sight);
    float cornerSpeed(std::size_t piece) const;
    float jumpSpeed(const DeckGap& gap) const;
    float steerFor(const DriverSight& sight) const;
    int tapSteer(float steer, float speed, float dt);
    bool recover(const DriverSight& sight, float dt, const Intent& now, DriverKeys& keys);

    const DeckPath& m_deck;
    CarFeel m_car;
    DriverDice m_dice;
    DeckPath::Fix m_fix;
    std::deque<Intent> m_pending;
    Intent m_acting;
    double m_lastTime = -1;
    float m_noise = 1;        // the current misjudgement of speed
    double m_noiseUntil = 0;  // game time it is judged afresh
    float m_wanted = 0;
    bool m_onRunUp = false;  // close to a lip: too fast is better than braking there
    // The steering key, tapped as a person does: the wheels follow a key at the car's
    // steering speed, and the key is held or let go so that they turn, on average, as far as
    // wanted.
    int m_steerKey = 0;
    float m_wheels = 0;         // degrees the front wheels are turned, as the driver feels it
    float m_steerDebt = 0;      // degree-seconds of turn wanted and not yet given
    float m_sinceSteerKey = 1;  // seconds since the steering key last changed
    // Getting out of trouble.
    float m_slowFor = 0;      // seconds barely moving while wanting to go
    float m_flippedFor = 0;   // seconds on the side or roof
    float m_reverseLeft = 0;  // seconds still to back out
    int m_reverseSteer = 0;
    float m_waitAfterLift = 0;  // seconds to let a lifted car land
    float m_progressMark = 0;   // metres along the track at the last progress
    int m_tries = 0;            // back-outs since then
    int m_lifts = 0;
    int m_reversals = 0;
};

}  // namespace game::test
