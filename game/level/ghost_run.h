#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace game {

struct GhostPose {
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
};

// A drive as the car's pose at every physics step from GO on: what the ghost replays.
class GhostRun {
  public:
    // Ten minutes of steps of 0.02 s: longer than any budget with all its checkpoints, and
    // packed far below the megabyte a level's file may take.
    static constexpr std::size_t kMaxSteps = 30000;
    // Kept to the millimetre and to 1/32767 of a rotation's unit quaternion.
    static constexpr double kPositionStep = 0.001;  // metres

    std::vector<GhostPose> poses;
    int vehicle = 0;  // the garage number (1 to 6) of the car that drove it; 0 unknown

    // The pose at `step`; past the end the last one (the ghost waits where its drive ended).
    GhostPose at(std::size_t step) const;

    // Each channel as deltas between steps, in zig-zag variable-length integers: a smooth
    // drive is a few bytes a step before the file is even compressed.
    std::string encode() const;
    // None when the bytes are not a drive this code wrote.
    static std::optional<GhostRun> decode(std::string_view bytes);
};

// The file of level N's best drive in saved data: "ghost-levelN.run".
std::string ghostFileName(int level);

}  // namespace game
