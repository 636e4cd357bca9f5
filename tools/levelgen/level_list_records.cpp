/*
 * Adds a hidden row of three stars and an empty label to a level button, and builds the paths that
 * lead to them. The paths repeat the object names set in addLevelRecords, so the two must change
 * together.
 */
#include "tools/levelgen/level_list_records.h"

#include "tools/levelgen/menu_panels.h"
#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

void addLevelRecords(Json& button) {
    Json row = object("Stars");
    row["active"] = false;
    addComponent(row, ui::rectTransform({0.5f, 1, 0, -8, 132, 40}));
    for (int k = 0; k < 3; ++k) {
        Json star = object("Star" + std::to_string(k + 1));
        // k - 1 centres the row: offsets of -44, 0 and 44 leave 4 between stars 40 wide.
        addComponent(star,
                     ui::rectTransform({0.5f, 0.5f, static_cast<float>(k - 1) * 44, 0, 40, 40}));
        addComponent(star, ui::image("#ffffff40", 0, "star", false));
        addChild(row, std::move(star));
    }
    addChild(button, std::move(row));
    addChild(button, ui::label("Best", {0.5f, 1, 0, 42, 200, 32}, "", 22, "#d8deea"));
}

std::string menu::levelStarsPath(std::size_t level) { return levelButtonPath(level) + "/Stars"; }

std::string menu::levelStarPath(std::size_t level, std::size_t k) {
    return levelStarsPath(level) + "/Star" + std::to_string(k + 1);
}

std::string menu::levelBestPath(std::size_t level) { return levelButtonPath(level) + "/Best"; }

}  // namespace levelgen
