#pragma once

#include <cstdint>
#include <vector>

#include "game/level/drive_session.h"
#include "game/level/smooth_follow.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace engine {
class AudioSource;
class Toggle;
}  // namespace engine

namespace game {

// Free drive in the "FreeMode" scene: the chosen vehicle at one start pose, no time budget, no
// countdown, no checkpoints. Pause, restart, menu, the camera cycle, the lift and the skip are
// bound to its screen's buttons; the finish gate completes the drive, which like a skip is
// presented by the "Game Over" scene.
class FreeModeGameManager : public engine::Component, public DriveSession {
  public:
    static engine::Ref<FreeModeGameManager> instance;

    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> OutSideCamera;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Toggle> settingtoggle;
    engine::Ref<engine::GameObject> cameradash;
    engine::Ref<engine::GameObject> maincamea;
    engine::Ref<engine::GameObject> greencam;
    engine::Ref<engine::GameObject> blackcam;
    std::int32_t cameraPosition = 0;
    engine::AudioClip click;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> Loader;
    std::vector<engine::Ref<engine::GameObject>> BicycleList;
    std::vector<engine::Ref<engine::Transform>> vehicles;
    engine::Ref<engine::Transform> levelstart;
    engine::Ref<SmoothFollow> smoothFollowScript;
    // Ours: the on-screen driving controls, hidden while the finish plays out (may be unset).
    engine::Ref<engine::GameObject> controls;
    // Ours: the sky and the music by saved "Mode", as the level driver's (empty: the scene's).
    std::vector<engine::Material> skybox;
    std::vector<engine::AudioClip> modeMusic;

    static void describe(engine::ComponentTable<FreeModeGameManager>& t);

    void PauseButton();
    void pauseFunction();
    void resumeFunction();
    void skipLevelButtonClick();
    void skipLevelyesButton();
    void skipLevelNoButton();
    void LevelComplete();
    void restart();
    void Menu();
    void switchCameraFunction();
    void SettingTootgle();
    void ResetCar1();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    engine::GameObject* sessionEndPoint() const override { return nullptr; }
    void hideDrivingControls() override;
    void showFailedPicture() override {}
    void finishDrive() override { LevelComplete(); }
    void failDrive() override;
    // Free drive has no budget, and its finish is its only outcome.
    bool driveOver() const override { return false; }
    void holdBudget() override {}

  private:
    void playClickSound();
    int chosenVehicle();
    engine::Routine restartRoutine();
};

}  // namespace game
