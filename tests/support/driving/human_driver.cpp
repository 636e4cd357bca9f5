#include "tests/support/driving/human_driver.h"

#include <algorithm>
#include <cmath>

namespace game::test {

using engine::Vec3;

namespace {

constexpr float kGravity = 9.81f;
// How a person drives: braking they are at ease with, the grip they dare use in a bend, the
// lift over a crest they accept, and how fast they go on a wide, empty deck.
constexpr float kBraking = 4.5f;          // m/s²
constexpr float kCornerGrip = 0.45f;      // share of the tyres' friction
constexpr float kCrestLift = 5.0f;        // m/s² of vertical bend over a crest
constexpr float kSagPress = 8.0f;         // m/s² of it at the foot of a ramp
constexpr float kComfortBase = 12.0f;     // m/s on a deck of no width...
constexpr float kComfortPerMetre = 1.6f;  // ...and this much more per metre of width
constexpr float kComfortTop = 0.85f;      // share of the car's top speed at most
constexpr float kRunUp = 70;              // metres before a lip driven at take-off speed
constexpr float kNoBrakeBeforeLip = 45;   // metres before a lip where braking would dip the nose
// Where a jump is aimed: past the far edge by a share of the gap and some metres, so that a
// take-off a tenth too slow still lands on the deck.
constexpr float kJumpShare = 0.3f;
constexpr float kJumpMetres = 4;
constexpr float kLookSeconds = 0.6f;  // seconds of travel ahead the driver looks, beyond 3 m
constexpr float kUndersteer = 600;    // m²/s²: at this squared speed the wheel turns twice as far
constexpr float kNoiseSeconds = 2.5f;  // how long one misjudgement of speed lasts
// The steering key: a person taps it no faster than this, and a share of full lock is the
// share of a short while it is held.
constexpr float kTapHold = 0.06f;      // seconds a key stays as it is at least
constexpr float kTapDebt = 0.25f;      // degree-seconds of turn owed that make a tap
constexpr float kTapDeadZone = 0.02f;  // share of lock too small to tap for
constexpr float kTapDebtMost = 1.0f;   // degree-seconds owed at most, so that none piles up
// Trouble: seconds barely moving, or on the side or roof, before doing something about it.
constexpr float kStuckSeconds = 2.0f;
constexpr float kFlippedSeconds = 1.5f;
constexpr float kReverseSeconds = 1.2f;
constexpr float kLandSeconds = 2.5f;
constexpr int kTriesBeforeLift = 2;

float wrap180(float degrees) {
    float d = std::fmod(degrees + 540.0f, 360.0f) - 180.0f;
    return d;
}

}  // namespace

float CarFeel::steerLimit(float speed) const {
    float t = std::clamp(std::abs(speed) / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
    return maxSteer + (highSpeedSteer - maxSteer) * t;
}

HumanDriver::HumanDriver(const DeckPath& deck, const CarFeel& car, std::uint64_t seed)
    : m_deck(deck), m_car(car), m_dice(seed) {}

float HumanDriver::cornerSpeed(std::size_t i) const {
    if (i + 1 >= m_deck.size()) return 1e9f;
    float turn = std::abs(wrap180(m_deck.headingOf(i + 1) - m_deck.headingOf(i)));
    float spacing = 0.5f * (m_deck.lengthOf(i) + m_deck.lengthOf(i + 1));
    float limit = 1e9f;
    if (turn > 0.5f) {
        float radius = spacing / glm::radians(turn);
        limit = std::sqrt(kCornerGrip * m_car.grip * kGravity * radius);
    }
    // Over a crest the deck falls away under the car; a sag (a lip's foot) only presses it down.
    const DeckPiece& a = m_deck.piece(i);
    const DeckPiece& b = m_deck.piece(i + 1);
    auto pitch = [](const DeckPiece& p) {
        Vec3 d = p.end - p.start;
        return std::atan2(d.y, std::hypot(d.x, d.z));
    };
    float bend = (pitch(a) - pitch(b)) / std::max(spacing, 1.0f);
    if (m_deck.gapAfter(i)) return limit;
    if (bend > 1e-3f) limit = std::min(limit, std::sqrt(kCrestLift / bend));
    if (bend < -1e-3f) limit = std::min(limit, std::sqrt(kSagPress / -bend));
    return limit;
}

float HumanDriver::jumpSpeed(const DeckGap& gap) const {
    float reach = gap.length * (1 + kJumpShare) + kJumpMetres;
    float pitch = glm::radians(std::clamp(gap.pitch, -10.0f, 40.0f));
    float c = std::cos(pitch);
    float fall = reach * std::tan(pitch) + gap.drop;
    if (fall < 0.1f) fall = 0.1f;
    return std::sqrt(kGravity * reach * reach / (2 * c * c * fall));
}

float HumanDriver::plannedSpeed(const DriverSight& sight) {
    if (sight.time >= m_noiseUntil) {
        m_noise = float(m_dice.between(1 - kSpeedNoise, 1 + kSpeedNoise));
        m_noiseUntil = sight.time + kNoiseSeconds;
    }
    const float v = std::max(sight.speed, 0.0f);
    const float horizon = v * v / (2 * kBraking) + 60;
    const float top = m_car.topSpeed * kComfortTop;
    m_onRunUp = false;
    float allowed = top;
    for (std::size_t j = m_fix.piece; j < m_deck.size(); ++j) {
        float ahead = std::max(0.0f, m_deck.startOf(j) - m_fix.distance);
        if (ahead > horizon) break;
        const DeckPiece& p = m_deck.piece(j);
        float limit = std::min(cornerSpeed(j), kComfortBase + kComfortPerMetre * p.width);
        allowed = std::min(allowed, std::sqrt(limit * limit + 2 * kBraking * ahead));
        if (auto gap = m_deck.gapAfter(j)) {
            float toLip = m_deck.startOf(j) + m_deck.lengthOf(j) - m_fix.distance;
            float takeOff = std::min(jumpSpeed(*gap), top);
            // On the run-up the take-off speed is what counts: slower falls short. It is
            // reached before the run-up, so that the car does not brake on the lip's slope.
            if (toLip > -1 && toLip < kRunUp) {
                m_onRunUp = toLip < kNoBrakeBeforeLip;
                return takeOff * m_noise;
            }
            allowed =
                std::min(allowed, std::sqrt(takeOff * takeOff + 2 * kBraking * (toLip - kRunUp)));
        }
    }
    return allowed * m_noise;
}

float HumanDriver::steerFor(const DriverSight& sight) const {
    const float v = std::max(sight.speed, 0.0f);
    const float look = std::clamp(kLookSeconds * v + 3, 6.0f, 30.0f);
    // A driver steers for where the car will be when the hands have acted: a reaction later,
    // further along and turned by as much as it is turning now.
    Vec3 at = sight.position + sight.velocity * kReaction;
    float turn = sight.yawRate * kReaction;
    Vec3 f0 = glm::normalize(Vec3(sight.forward.x, 0, sight.forward.z) + Vec3(1e-6f, 0, 0));
    Vec3 f = Vec3(f0.x * std::cos(turn) + f0.z * std::sin(turn), 0,
                  f0.z * std::cos(turn) - f0.x * std::sin(turn));
    DeckPath::Fix ahead = m_deck.locate(at, m_fix.piece);
    Vec3 aim = m_deck.pointAt(ahead.distance + look) - at;
    Vec3 right = glm::cross(Vec3(0, 1, 0), f);
    float x = glm::dot(aim, right);
    float z = glm::dot(aim, f);
    float alpha = std::atan2(x, std::max(z, 0.1f));
    float distance = std::max(std::hypot(x, z), 1.0f);
    float curvature = 2 * std::sin(alpha) / distance;
    // Tyres slip more the faster the car goes: a driver learns to turn the wheel further.
    float wheel = glm::degrees(std::atan(curvature * m_car.wheelbase)) * (1 + v * v / kUndersteer);
    return std::clamp(wheel / std::max(m_car.steerLimit(v), 1.0f), -1.0f, 1.0f);
}

HumanDriver::Intent HumanDriver::decide(const DriverSight& sight) {
    Intent intent;
    intent.time = sight.time;
    intent.go = sight.go;
    if (!sight.go) return intent;
    intent.wanted = plannedSpeed(sight);
    intent.steer = sight.wheelsOnGround > 0 ? steerFor(sight) : 0.0f;
    if (sight.speed < intent.wanted - 0.3f)
        intent.pedal = 1;
    else if (sight.speed > intent.wanted + 1.0f && !m_onRunUp)
        intent.pedal = -1;
    return intent;
}

int HumanDriver::tapSteer(float steer, float speed, float dt) {
    const float limit = m_car.steerLimit(speed);
    const float held = float(m_steerKey) * limit;
    m_wheels += std::clamp(held - m_wheels, -m_car.steerSpeed * dt, m_car.steerSpeed * dt);
    m_steerDebt =
        std::clamp(m_steerDebt + (steer * limit - m_wheels) * dt, -kTapDebtMost, kTapDebtMost);
    m_sinceSteerKey += dt;
    int wanted = std::clamp(static_cast<int>(std::lround(m_steerDebt / kTapDebt)), -1, 1);
    // A person does not counter-steer an overshoot of their own taps: they let go, and press
    // the other way only when the road wants that way.
    const int side = steer > kTapDeadZone ? 1 : steer < -kTapDeadZone ? -1 : 0;
    if (wanted != side) wanted = 0;
    if (side == 0 || (m_steerDebt > 0) != (side > 0)) m_steerDebt *= 0.5f;
    if (wanted != m_steerKey && m_sinceSteerKey >= kTapHold) {
        m_steerKey = wanted;
        m_sinceSteerKey = 0;
    }
    return m_steerKey;
}

bool HumanDriver::recover(const DriverSight& sight, float dt, const Intent& now, DriverKeys& keys) {
    if (m_fix.distance > m_progressMark + 5) {
        m_progressMark = m_fix.distance;
        m_tries = 0;
    }
    if (m_waitAfterLift > 0) {
        m_waitAfterLift -= dt;
        return false;
    }
    m_flippedFor = sight.up.y < 0.5f ? m_flippedFor + dt : 0;
    bool lift = m_flippedFor > kFlippedSeconds;
    if (m_reverseLeft > 0) {
        m_reverseLeft -= dt;
        keys.pedal = -1;
        keys.steer = m_reverseSteer;
        return true;
    }
    bool wantsToGo = now.go && now.wanted > 3;
    m_slowFor = wantsToGo && std::abs(sight.speed) < 1 ? m_slowFor + dt : 0;
    if (m_slowFor > kStuckSeconds) {
        m_slowFor = 0;
        if (++m_tries > kTriesBeforeLift) {
            lift = true;
        } else {
            // Back out turning the other way, so that the nose comes round towards the road.
            ++m_reversals;
            m_reverseLeft = kReverseSeconds;
            m_reverseSteer = now.steer > 0 ? -1 : 1;
            keys.pedal = -1;
            keys.steer = m_reverseSteer;
            return true;
        }
    }
    if (!lift) return false;
    ++m_lifts;
    m_tries = 0;
    m_flippedFor = m_slowFor = 0;
    m_waitAfterLift = kLandSeconds;
    keys.lift = true;
    return true;
}

DriverKeys HumanDriver::drive(const DriverSight& sight) {
    const float dt = m_lastTime < 0 ? 0.0f : float(sight.time - m_lastTime);
    m_lastTime = sight.time;
    DeckPath::Fix near = m_deck.locate(sight.position, m_fix.piece);
    // After a lift or a long slide the car may be far from where it was last seen.
    if (std::abs(near.lateral) > 20 || std::abs(near.height) > 20)
        near = m_deck.locate(sight.position, 0, m_deck.size());
    m_fix = near;

    m_pending.push_back(decide(sight));
    while (!m_pending.empty() && m_pending.front().time <= sight.time - kReaction + 1e-6) {
        m_acting = m_pending.front();
        m_pending.pop_front();
    }
    m_wanted = m_acting.wanted;
    DriverKeys keys;
    if (recover(sight, dt, m_acting, keys)) return keys;
    keys.pedal = m_acting.pedal;
    // A reversing car that wants forward brakes first; Down at a standstill would back it up.
    if (keys.pedal == -1 && sight.speed < 1) keys.pedal = 0;
    keys.steer = tapSteer(m_acting.steer, sight.speed, dt);
    return keys;
}

}  // namespace game::test
