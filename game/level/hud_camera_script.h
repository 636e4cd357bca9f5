#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/level/drive_session.h"
#include "game/level/level_info.h"
#include "game/level/saved_progress.h"
#include "game/level/smooth_follow.h"
#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class AudioSource;
class Slider;
class Text;
}  // namespace engine

namespace game {

// The level driver of the "GamePlay" scene: sets the level up from the saved choices, runs the
// countdown and the time budget, stores the outcome and shows the result panel. Its pause,
// restart, menu, camera and reset operations are bound to the driving screen's buttons.
class HudCameraScript : public Component, public DriveSession {
  public:
    static Ref<HudCameraScript> instance;

    Ref<GameObject> pauseMenu;
    Ref<Transform> target;
    Ref<GameObject> OutSideCamera;
    std::int32_t cameraPosition = 0;
    float mytime = 0;  // seconds of budget left; checkpoints add to it
    Ref<engine::Text> timeRemaning;
    AudioClip click;
    Ref<GameObject> Loading;
    std::vector<Ref<GameObject>> Spawnpoints;
    Ref<GameObject> loaderspawnobj;
    Ref<GameObject> Loader;
    std::vector<Ref<GameObject>> Cars;
    std::int32_t levelpref = 0;
    Ref<SmoothFollow> smoothFollowScript;
    std::vector<LevelInfo> levels;
    Ref<GameObject> controls;
    Ref<GameObject> CurrentEndPoint;
    Ref<GameObject> levelfailedimage;
    Ref<engine::Text> GoText;
    std::vector<Material> skybox;
    Ref<GameObject> GameOverPanel;
    Ref<GameObject> GameOverScript;
    Ref<engine::Slider> LoadingBar;
    bool LoadingCheck = false;
    Ref<engine::Text> LoadingValue;
    AudioClip Counter;
    AudioClip goClip;  // the GO beat's beep, distinct from the numbers'; Counter when unset
    // The level's music by saved "Mode", as `skybox`: it replaces the audio source's own clip
    // at set-up. Empty keeps the scene's clip.
    std::vector<AudioClip> modeMusic;

    static void describe(ComponentTable<HudCameraScript>& t);

    void LevelComplete();
    void LevelFailed();
    void TimeCalcultion();
    void GameOver();

    void pauseFunction();
    void resumeFunction();
    void restart();
    void Menu();
    void switchCameraFunction();
    void ResetCar1();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // The level being played: the saved choice as set-up brought it into the scene's range.
    // Null before set-up. Everything that follows the level reads it here, so all agree on one
    // level and one bound.
    const LevelInfo* activeLevel() const;

    GameObject* sessionEndPoint() const override { return CurrentEndPoint.get(); }
    void hideDrivingControls() override { controls->setActive(false); }
    void showFailedPicture() override { levelfailedimage->setActive(true); }
    void finishDrive() override { LevelComplete(); }
    void failDrive() override { LevelFailed(); }
    bool driveOver() const override { return m_outcome.stored().has_value(); }
    void holdBudget() override { m_budgetHeld = true; }

    // Ends the drive with its outcome unless it has one already: stores it, stops the budget
    // and takes the wheel from the driver with full brake. False when the drive was over.
    bool endDrive(Outcome outcome, std::int32_t earning, std::int32_t time);

    // GO has shown: the drive the ghost records and replays starts here.
    bool countdownOver() const { return m_go; }
    // This drive was completed leaving more time than any before it on this level.
    bool newBest() const { return m_newBest; }

    // The budget label: "59Sec" below a minute, "1:15" from a minute on.
    static std::string formatTime(float seconds);

  private:
    void TimeOver();
    void togglePause();
    void playClickSound();
    void playCounter(const AudioClip& beep);
    engine::AudioSource* source() const;

    Routine two();
    Routine three();
    Routine Go();
    Routine HideShow();
    Routine Wait();
    Routine menuWait();
    void recordFinish(std::int32_t timeLeft, std::int32_t coins);

    DriveOutcome m_outcome;
    bool m_budgetHeld = false;
    bool m_go = false;
    bool m_newBest = false;
};

}  // namespace game
