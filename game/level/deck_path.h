#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/level/level_info.h"
#include "platform/core/math.h"

namespace game {

// One box of a level's deck as the scene holds it: the centre line of its top face, from the
// edge a car drives onto to the edge it leaves by, and how wide it is.
struct DeckPiece {
    engine::Vec3 start{0, 0, 0};  // world, top of the deck
    engine::Vec3 end{0, 0, 0};
    float width = 0;   // metres across
    std::string name;  // the scene object's, for what a drive reports
};

// The open air between two pieces of deck: a jump.
struct DeckGap {
    float length = 0;  // metres, level, from the lip to the far edge
    float drop = 0;    // metres the far edge lies lower than the lip
    float pitch = 0;   // degrees the lip points up
};

// A level's deck read from its geometry, not from any stored line: the boxes tagged "Concrete"
// under the level's object, chained in driving order from the one nearest the start (each next
// piece begins close ahead of where the last ends, in the same direction, so a road of its own
// beside the track stays out of it). Answers where a point is along the track, which way the
// track goes there and what lies ahead: bends, narrow decks, gaps.
class DeckPath {
  public:
    DeckPath() = default;
    // Chains `pieces` (in any order) from the one nearest `from`; pieces that do not join the
    // chain are left out.
    DeckPath(std::vector<DeckPiece> pieces, engine::Vec3 from);

    // The deck of `level`, from the piece nearest `from` (the spawn, or the car).
    static DeckPath ofLevel(const LevelInfo& level, engine::Vec3 from);

    bool empty() const { return m_pieces.empty(); }
    std::size_t size() const { return m_pieces.size(); }
    const DeckPiece& piece(std::size_t i) const { return m_pieces.at(i); }
    // Metres along the track where piece `i` begins, gaps included.
    float startOf(std::size_t i) const { return m_start.at(i); }
    float lengthOf(std::size_t i) const;
    float length() const;

    struct Fix {
        std::size_t piece = 0;
        float distance = 0;  // metres along the track
        float along = 0;     // share of the piece's length, outside 0..1 beyond its edges
        float lateral = 0;   // metres right of the centre line
        float height = 0;    // metres above the piece's top
        // Over the piece's top, between its edges, within a few metres of it.
        bool onDeck() const;
        float halfWidth = 0;
    };
    // Where `position` is: the nearest of the pieces from `hint` - 3 to `hint` + `window` (a
    // car does not jump along the track).
    Fix locate(engine::Vec3 position, std::size_t hint = 0, std::size_t window = 12) const;
    // Which way the track goes at the piece nearest `position`, level; none without a deck.
    std::optional<engine::Vec3> directionAt(engine::Vec3 position) const;

    engine::Vec3 pointAt(float distance) const;
    std::size_t pieceAt(float distance) const;
    // Unit direction of piece `i`, and its heading in degrees about +Y (0 along +Z).
    engine::Vec3 forwardOf(std::size_t i) const;
    float headingOf(std::size_t i) const;
    std::optional<DeckGap> gapAfter(std::size_t i) const;

  private:
    std::vector<DeckPiece> m_pieces;
    std::vector<float> m_start;
};

}  // namespace game
