#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

// Every key of saved progress, the only channel between scenes. Each key is used with one type
// only (noted per key); a key never written reads as that type's zero.
namespace saved {

// The player's choices, written by the menus and read by the level at set-up.
inline constexpr std::string_view kMode = "Mode";        // int: 0 day, 1 night
inline constexpr std::string_view kVehicle = "Vehicle";  // int: garage index + 1; 0 none yet
inline constexpr std::string_view kLevel = "Level";      // int: level number; 0 none yet
inline constexpr std::string_view kTexture = "texture";  // int: shown vehicle's garage index

// The outcome of the last drive, written before the result screen is shown or loaded.
inline constexpr std::string_view kEarning = "Earning";      // int: cash the drive earned
inline constexpr std::string_view kTime = "Time";            // int: whole seconds left
inline constexpr std::string_view kGameOver = "GameOver";    // string: the outcome's text
inline constexpr std::string_view kFreeDrive = "FreeDrive";  // int: 1 when free drive wrote it

// Progression.
inline constexpr std::string_view kTotalEarning = "TotalEarning";      // int: the player's cash
inline constexpr std::string_view kUnlockedLevel = "UnlockedLevel";    // int: highest open level
inline constexpr std::string_view kFirstUnlock = "1";                  // string: "1 0"
inline constexpr std::string_view kUnlockLevelAdd = "unlockleveladd";  // int: 1 once used

// Rating and consent.
inline constexpr std::string_view kRateUs = "RateUs";                  // int: 1 once rated
inline constexpr std::string_view kRateus = "Rateus";                  // int: written, never read
inline constexpr std::string_view kShowRateDialog = "ShowRateDialog";  // int, absent reads as 1
inline constexpr std::int32_t kShowRateDialogDefault = 1;
inline constexpr std::string_view kAlreadyRated = "AlreadyRated";  // int: 1 once rated
inline constexpr std::string_view kGDPRShown = "GDPRShown";        // int: 1 once the terms showed

// In-level state.
inline constexpr std::string_view kRemaningTime = "RemaningTime";  // float: countdown widget
inline constexpr std::string_view kNextTarget = "NextTarget";      // int: next-target triggers
inline constexpr std::string_view kControl = "Control";            // int: free-drive toggle

// "Vehicle1" to "Vehicle6": int, 1 once the vehicle (garage number 1 to 6) is owned.
std::string vehicleOwnedKey(int vehicle);

// Keys of our own, not the design's: no flow of the design reads or writes them, and none of
// the design's keys changes for them. N is the level number, 1 to 10.
//   "Finished<N>"   int: completed drives of level N; 0 never finished, and then the two
//                   below mean nothing
//   "BestTime<N>"   int: whole seconds left by the best completed drive of level N (the best
//                   is the one that left the most time; a tie keeps the earlier)
//   "BestCoins<N>"  int: the most coins any completed drive of level N collected
//   "SettingsGhost" int: 1 the ghost of the best drive runs beside the car; absent: off
std::string finishedKey(int level);
std::string bestTimeKey(int level);
std::string bestCoinsKey(int level);
inline constexpr std::string_view kSettingsGhost = "SettingsGhost";

// Our own settings, beside the ghost's: the settings panel writes them and the game reads them
// at start and whenever they change. A reset of saved progress keeps every "Settings" key.
inline constexpr std::string_view kSettingsSound = "SettingsSound";  // float 0..1, absent: 1
inline constexpr std::string_view kSettingsMusic = "SettingsMusic";  // float 0..1, absent: 1
// int: 0 auto, 1 low, 2 medium, 3 high.
inline constexpr std::string_view kSettingsQuality = "SettingsQuality";
// int: the tier (1 low to 3 high) that "auto" picked from the frame times of the first start;
// absent until it has measured.
inline constexpr std::string_view kSettingsQualityAuto = "SettingsQualityAuto";
// int: frames per second at most, 30 or 60, or 0 for unlimited; absent: 60.
inline constexpr std::string_view kSettingsFrameCap = "SettingsFrameCap";
inline constexpr std::int32_t kSettingsFrameCapDefault = 60;
// int: the on-screen driving controls, 0 buttons, 1 split (steering on one side, pedals on the
// other), 2 tilt (steering by tilting, where the device reports its orientation).
inline constexpr std::string_view kSettingsControls = "SettingsControls";
inline constexpr std::string_view kSettingsLeftHanded = "SettingsLeftHanded";  // int: 1 mirrored

}  // namespace saved

// What the last drive came to, stored under "GameOver" as its text.
enum class Outcome { LevelComplete, Crash, TimeUp, LevelSkipped };

std::string_view outcomeText(Outcome outcome);
// The outcome a stored text names; none for the empty text of a fresh store or anything else.
std::optional<Outcome> parseOutcome(std::string_view text);

// Where the outcome comes from: a level of "GamePlay", or free drive, which is no level, so its
// completion must not unlock one or post a level's score.
enum class DriveKind { Level, FreeDrive };

// The one writer of a drive's outcome: "Earning", "Time", "FreeDrive" and then "GameOver", so
// a result screen that starts after it reads them together.
void storeOutcome(engine::Prefs& prefs, Outcome outcome, std::int32_t earning, std::int32_t time,
                  DriveKind kind = DriveKind::Level);

// One drive's outcome, which is final: the first one stored stands. A budget that runs out
// under the result panel, or a finish handed over after the time-up, must not rewrite what the
// result screen already presented.
class DriveOutcome {
  public:
    // Stores the outcome unless this drive has one already; true when it did.
    bool store(engine::Prefs& prefs, Outcome outcome, std::int32_t earning, std::int32_t time);
    std::optional<Outcome> stored() const { return m_stored; }

  private:
    std::optional<Outcome> m_stored;
};

}  // namespace game
