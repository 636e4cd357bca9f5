#pragma once

#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/vehicle/vehicle_profile.h"
#include "tools/levelgen/json_writer.h"

namespace levelgen {

// What the menus sell: the price of each vehicle, in garage order (the first is owned from the
// start and its price only shown).
struct MenuEconomy {
    std::vector<int> vehiclePrices;
};

// content/economy.json: {"vehiclePrices": [0, …]}, one whole non-negative price per vehicle.
engine::Result<MenuEconomy> loadMenuEconomy(const std::string& contentDir, std::size_t vehicles);

// The whole "Main Menu" scene: the menu music, the four components' objects (the garage, mode
// and level list ones hidden), the main menu's turntable camera and the garage's orbit camera,
// the showroom with the six vehicles on the turntable, and the screens.
// `budgets` holds each level's whole budget in seconds (start time and checkpoint bonuses), for
// the level list's stars.
Json buildMainMenuScene(const std::vector<engine::VehicleProfile>& vehicles,
                        const MenuEconomy& economy, const std::vector<float>& budgets);

// Reads the garage, the economy and the level count from `contentDir` and returns the text of
// content/scenes/Main Menu.json.
engine::Result<std::string> generateMainMenu(const std::string& contentDir);

}  // namespace levelgen
