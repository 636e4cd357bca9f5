#pragma once

#include "platform/core/math.h"

namespace levelgen {

using engine::Color;

// The place a level's track runs through, which the scenery builder fills in below and around
// it: what the floor is, what stands on it, what rings the horizon.
enum class WorldKind {
    Meadow,
    Harbour,
    Canyon,
    Forest,
    Glacier,
    Volcano,
    Candy,
    City,
    Desert,
    Bay
};

// What stands about on the floor in clumps, and what rings the level far out.
enum class PropKind {
    Trees,
    Pines,
    Sheds,
    Mesas,
    Icebergs,
    Rocks,
    Lollipops,
    Blocks,
    Pyramids,
    Towers
};
enum class RingKind { Hills, Peaks, Mesas, Skyline, Dunes };

// A level's scenery colours. A colour left out of the description (alpha 0 here) takes its
// world's own.
struct WorldLook {
    WorldKind kind = WorldKind::Meadow;
    Color ground{0, 0, 0, 0};     // the floor far below, or the sea for a world on water
    Color groundAlt{0, 0, 0, 0};  // fields, quays, floes, streets: patches on the floor
    Color hills{0, 0, 0, 0};      // the ring far out
    Color props{0, 0, 0, 0};      // what stands in the clumps
    Color clouds{0, 0, 0, 0};
    Color lane{0, 0, 0, 0};  // dashed lines between the lanes
    Color edge{0, 0, 0, 0};  // solid lines along the road's edges
};

// How a kind of world fills itself in.
struct WorldPreset {
    WorldLook look;        // every colour set
    bool onWater = false;  // the floor is a sea and the patches are land
    PropKind props = PropKind::Trees;
    RingKind ring = RingKind::Hills;
    int clumps = 14;  // groups of props
    int clouds = 10;
    bool glowingPatches = false;  // lava: the patches light themselves
};

const WorldPreset& worldPreset(WorldKind kind);

// The look with every colour the description left out taken from its world.
WorldLook completed(const WorldLook& look);

}  // namespace levelgen
