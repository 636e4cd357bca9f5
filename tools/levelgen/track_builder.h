#pragma once

#include <vector>

#include "tools/levelgen/track.h"

namespace levelgen {

// Figures the line parser checks pieces against.
// What one level may hold: far above our levels (at most 34 lines, a few kilometres, two bonus
// stands), low enough that a runaway description cannot fill the memory or the disk, nor pile
// thousands of bodies in one spot for the physics to choke on.
inline constexpr std::size_t kMaxTrackLines = 200;
inline constexpr float kMaxTrackLength = 30000;  // metres of road and air
inline constexpr int kMaxBonuses = 8;
// The box a level stays in: floats keep centimetres out there, and the world's floor (-150)
// still catches a fall.
inline constexpr float kWorldHalfWidth = 10000;  // metres from the origin on x and z
inline constexpr float kWorldFloor = -150;
inline constexpr float kWorldTop = 2000;
bool inWorld(Vec3 p);

inline constexpr float kSpawnRoom = 12.0f;  // the first straight holds the car and a wall behind it
inline constexpr float kLandingMargin = 6.0f;  // metres past a gap's far edge that a jump aims at
// The most a bend in height may press the car down (or lift it) at the speed it is driven:
// more bottoms the softer cars out on the way up a kicker and floats them over a crest.
inline constexpr float kVerticalAccel = 3.0f;  // m/s²
// A kicker's pitch follows a smoothstep along it: its tightest bend, halfway, is this many
// times that of a circular arc of the same length and angle.
inline constexpr float kKickerBend = 1.5f;

// Lays a track out piece by piece from a cursor (where the deck ends, which way it heads, how
// wide it is): the boxes, the driving line with its speeds, and the places of later content.
// The pieces' arguments are checked by the line parser before they get here.
class TrackBuilder {
  public:
    TrackBuilder(Vec3 start, float heading, const TrackStyle& style);

    void straight(float length);
    void bridge(float length, float width);
    void curve(float degrees, float radius);
    void ramp(float length, float rise);
    void kicker(float length, float degrees);
    // `speed` is the take-off speed, from takeOffSpeed().
    void gap(float length, float drop, float landing, float speed);
    void checkpoint();
    void boxes(int count);
    void bonus(BonusKind kind);
    void setWidth(float width) { m_cursor.width = width; }

    int pieces() const { return m_pieces; }
    float width() const { return m_cursor.width; }
    // Degrees up at the end of the last piece: the take-off angle of a gap.
    float lastPitch() const { return m_cursor.lastPitch; }

    // The end point where the cursor stands, a run-out past it and the places along the line.
    Track finish();

  private:
    struct Cursor {
        Vec3 position;  // top of the deck, on the centre line
        float heading;
        float width;
        float lastPitch = 0;
    };
    // What the builder knows about each driving-line point beyond what the autopilot needs.
    struct PointInfo {
        float width = 0;
        bool bridge = false;
        bool runUp = false;
    };

    void grow(Vec3 p);
    void addBox(PieceKind kind, Vec3 topCenter, float headingDeg, float pitchDeg, Vec3 size);
    // Rails either side of a deck of `length`. On the inside of a bend to the right (`turn` > 0)
    // or to the left (`turn` < 0) the rail is `innerLength` long (when positive) and starts a
    // little after the deck does.
    void addRails(Vec3 topCenter, float headingDeg, float pitchDeg, float length, float width,
                  float turn = 0, float innerLength = 0);
    void advancePillars(Vec3 from, Vec3 to);
    void addLine(Vec3 from, Vec3 to, float speed, bool airborne = false, bool bridge = false);
    void deck(float length, PieceKind kind, bool rails);
    void profile(const std::vector<glm::vec2>& points, float speed);
    void settleBefore(float speed);
    void holdRunUp(float speed);
    void placeCoins();
    void placeTrafficRoute();
    void placeRings();

    TrackStyle m_style;
    Cursor m_cursor;
    Track m_track;
    std::vector<PointInfo> m_info;
    std::size_t m_endPoint = 0;  // line points before the end point
    int m_pieces = 0;
    int m_tone = 0;
    float m_lastTurn = 0;     // degrees of the bend just laid (0 after any other piece)
    float m_travelled = 0;    // metres of deck laid, for the pillars
    float m_nextPillar = 20;  // where along it the next pillar stands
};

}  // namespace levelgen
