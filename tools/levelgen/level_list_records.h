#pragma once

#include <cstddef>
#include <string>

#include "tools/levelgen/json_writer.h"

namespace levelgen {

// Under a level button: its row of three stars along the foot (hidden until the level is
// finished) and its best-drive label beneath, which the level list's LevelStars fills in.
void addLevelRecords(Json& button);

namespace menu {
// Under level 3's button: its row of stars, star k (0 to 2) in it, and its best-drive label.
std::string levelStarsPath(std::size_t level);
std::string levelStarPath(std::size_t level, std::size_t k);
std::string levelBestPath(std::size_t level);
}  // namespace menu

}  // namespace levelgen
