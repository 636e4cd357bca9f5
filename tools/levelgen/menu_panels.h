#pragma once

#include <string>
#include <vector>

#include "platform/vehicle/vehicle_profile.h"
#include "tools/levelgen/json_writer.h"

namespace levelgen {

// The screens of "Main Menu" under one root "Canvas": the main menu panel with its rate-us and
// exit dialogs, the garage's controls over the showroom (cash, price, lock, buy, select, video,
// the vehicle cards with their stat bars, and the drag pad the orbit camera listens to), the
// mode panel with its day and night pictures, the level list as a carousel of numbered buttons
// with lock icons, and the one loading panel.
Json buildMenuCanvas(const std::vector<engine::VehicleProfile>& vehicles, std::size_t levels);

// Where the components' objects and the panels' parts stand, for the components' fields.
namespace menu {
inline const char* const kMainMenu = "MainMenu";
inline const char* const kGarage = "VehicleSelection";
inline const char* const kMode = "ModeSelection";
inline const char* const kLevels = "Levelselection";
inline const char* const kFreeDrive = "FreeDrive";
inline const char* const kMainMenuCam = "MainMenuCam";
inline const char* const kVehicleCam = "VehicleCam";

inline const char* const kMainPanel = "Canvas/MainMenuPanel";
inline const char* const kRateDialog = "Canvas/RateUsDialog";
inline const char* const kExitDialog = "Canvas/ExitDialog";
inline const char* const kGaragePanel = "Canvas/GaragePanel";
inline const char* const kCash = "Canvas/GaragePanel/CashPanel/Cash";
inline const char* const kPrice = "Canvas/GaragePanel/PricePanel/Price";
inline const char* const kLock = "Canvas/GaragePanel/PricePanel/Lock";
inline const char* const kBuy = "Canvas/GaragePanel/BuyButton";
inline const char* const kLeft = "Canvas/GaragePanel/LeftButton";
inline const char* const kRight = "Canvas/GaragePanel/RightButton";
inline const char* const kCards = "Canvas/GaragePanel/Cards";
inline const char* const kUnlockDialog = "Canvas/UnlockDialog";
inline const char* const kCashDialog = "Canvas/InsufficientCash";
inline const char* const kModePanel = "Canvas/ModePanel";
inline const char* const kLevelPanel = "Canvas/LevelPanel";
inline const char* const kLevelRow = "Canvas/LevelPanel/Carousel/Row";
inline const char* const kCarouselCentre = "Canvas/LevelPanel/Carousel/Centre";
inline const char* const kLockDialog = "Canvas/LevelPanel/LockDialog";
inline const char* const kUnlockLevel = "Canvas/LevelPanel/UnlockLevelButton";
inline const char* const kLoading = "Canvas/Loading";
inline const char* const kLoadingBar = "Canvas/Loading/LoadingBar";
inline const char* const kLoadingValue = "Canvas/Loading/LoadingValue";

// "Canvas/GaragePanel/Cards/Card2" for index 1; "…/Row/Level3" for level 3.
std::string cardPath(std::size_t index);
std::string levelButtonPath(std::size_t level);

}  // namespace menu

}  // namespace levelgen
