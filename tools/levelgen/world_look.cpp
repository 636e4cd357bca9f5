/*
 * Holds the built-in look and scenery settings of the world kinds in one table, and fills the gaps
 * in a level's own look from it. A kind's numeric value picks its row, and a colour with zero
 * alpha counts as not given.
 */
#include "tools/levelgen/world_look.h"

#include <initializer_list>

namespace levelgen {

namespace {

// Splits 0xRRGGBB into fractions: 0x5f9a3c gives 95/255, 154/255 and 60/255, about 0.37, 0.60 and
// 0.24. Alpha is 1, so a table colour always counts as given in completed().
constexpr Color rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            1};
}

// The look is filled by position, so the colours must stay in the order in which WorldLook
// declares its fields.
WorldPreset preset(WorldKind kind, unsigned ground, unsigned groundAlt, unsigned hills,
                   unsigned props, unsigned clouds, unsigned lane, unsigned edge, bool onWater,
                   PropKind prop, RingKind ring, int clumps, int cloudCount, bool glowing = false) {
    WorldPreset p;
    p.look = {kind,       rgb(ground), rgb(groundAlt), rgb(hills),
              rgb(props), rgb(clouds), rgb(lane),      rgb(edge)};
    p.onWater = onWater;
    p.props = prop;
    p.ring = ring;
    p.clumps = clumps;
    p.clouds = cloudCount;
    p.glowingPatches = glowing;
    return p;
}

// In the order of WorldKind.
const WorldPreset* presets() {
    using P = PropKind;
    using R = RingKind;
    // Built on the first call and kept until the program ends, so references into it stay valid.
    static const WorldPreset table[] = {
        preset(WorldKind::Meadow, 0x5f9a3c, 0x86b34a, 0x4e8a3e, 0x3c7a2c, 0xffffff, 0xf4f4f0,
               0xf4f4f0, false, P::Trees, R::Hills, 16, 12),
        preset(WorldKind::Harbour, 0x2f78ad, 0x9c9a8e, 0x7d8fa0, 0xc8553d, 0xffffff, 0xf4f4f0,
               0xf2c230, true, P::Sheds, R::Skyline, 10, 10),
        preset(WorldKind::Canyon, 0xc8743c, 0xb25f32, 0xa9553a, 0x9c4a2a, 0xfff4e8, 0xf4efe0,
               0xf4efe0, false, P::Mesas, R::Mesas, 14, 5),
        preset(WorldKind::Forest, 0x35602f, 0x4a7a3a, 0x5a6f66, 0x1f4a26, 0xf4f6f8, 0xf4f4f0,
               0xf2c230, false, P::Pines, R::Peaks, 22, 9),
        preset(WorldKind::Glacier, 0x3f86b5, 0xe6f1f8, 0xeef5fa, 0xd6ecf8, 0xffffff, 0x2f6fd0,
               0x2f6fd0, true, P::Icebergs, R::Peaks, 16, 8),
        preset(WorldKind::Volcano, 0x3a2b27, 0xff5a1e, 0x4a2f28, 0x231917, 0x6b5e5c, 0xffcf3a,
               0xffcf3a, false, P::Rocks, R::Peaks, 16, 9, true),
        preset(WorldKind::Candy, 0xf3a9d2, 0xfde0ef, 0xc9a3e0, 0x5fd3c4, 0xfff0fa, 0xffffff,
               0xffd6f0, false, P::Lollipops, R::Hills, 16, 12),
        preset(WorldKind::City, 0x22242f, 0x3a3d52, 0x2c2f44, 0x3b3f5c, 0xc9ccd6, 0x17e9e0,
               0xff3cac, false, P::Blocks, R::Skyline, 14, 6),
        preset(WorldKind::Desert, 0xe2b660, 0xd19c42, 0xd8a94e, 0xc7923a, 0xfffaf0, 0xfff1c1,
               0xfff1c1, false, P::Pyramids, R::Dunes, 8, 4),
        preset(WorldKind::Bay, 0x1e2c47, 0x3a4660, 0x44557a, 0x56688f, 0xdfe6f0, 0xf1faee, 0xe63946,
               true, P::Towers, R::Skyline, 12, 7),
    };
    return table;
}

}  // namespace

// The value is used as an index as it is: a new kind needs its row at the same position before it
// is passed here.
const WorldPreset& worldPreset(WorldKind kind) { return presets()[static_cast<int>(kind)]; }

// Colours the level gave win over the preset's. A Harbour look with just its ground set keeps that
// ground and takes, for example, its lane colour 0xf4f4f0 from the Harbour row.
WorldLook completed(const WorldLook& look) {
    const WorldLook& own = worldPreset(look.kind).look;
    WorldLook out = look;
    // Walks the colour fields through member pointers; a colour field missing from this list would
    // be passed on as it came, even when unset.
    for (auto member : {&WorldLook::ground, &WorldLook::groundAlt, &WorldLook::hills,
                        &WorldLook::props, &WorldLook::clouds, &WorldLook::lane, &WorldLook::edge})
        if ((out.*member).a == 0) out.*member = own.*member;
    return out;
}

}  // namespace levelgen
