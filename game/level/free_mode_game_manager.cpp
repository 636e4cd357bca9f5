/*
 * Runs a free drive from vehicle choice to result. onCreate publishes the instance and applies the
 * saved mode; onStart then places the chosen vehicle at the start pose and sets the first camera
 * view. The screen's buttons act through the engine's time scale, which pausing sets to 0 and each
 * way out of a pause sets back to 1. A drive that is completed, failed or skipped first stores its
 * outcome in the prefs and then loads "Game Over", which reads the outcome from there.
 */
#include "game/level/free_mode_game_manager.h"

#include <algorithm>

#include "game/level/saved_choice.h"
#include "game/level/saved_progress.h"
#include "platform/app/app.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/ui/toggle.h"

namespace game {

namespace {

constexpr float kLift = 3;                  // metres ResetCar1 raises the vehicle
constexpr double kRestartSeconds = 2;       // of game time under the loading overlay
constexpr std::int32_t kFreeEarning = 150;  // what a completed free drive pays

}  // namespace

engine::Ref<FreeModeGameManager> FreeModeGameManager::instance;

void FreeModeGameManager::describe(engine::ComponentTable<FreeModeGameManager>& t) {
    t.field("pauseMenu", &FreeModeGameManager::pauseMenu);
    t.field("OutSideCamera", &FreeModeGameManager::OutSideCamera);
    t.field("target", &FreeModeGameManager::target);
    t.field("settingtoggle", &FreeModeGameManager::settingtoggle);
    t.field("cameradash", &FreeModeGameManager::cameradash);
    t.field("maincamea", &FreeModeGameManager::maincamea);
    t.field("greencam", &FreeModeGameManager::greencam);
    t.field("blackcam", &FreeModeGameManager::blackcam);
    t.field("cameraPosition", &FreeModeGameManager::cameraPosition);
    t.field("click", &FreeModeGameManager::click);
    t.field("Loading", &FreeModeGameManager::Loading);
    t.field("Loader", &FreeModeGameManager::Loader);
    t.field("BicycleList", &FreeModeGameManager::BicycleList);
    t.field("vehicles", &FreeModeGameManager::vehicles);
    t.field("levelstart", &FreeModeGameManager::levelstart);
    t.field("smoothFollowScript", &FreeModeGameManager::smoothFollowScript);
    t.field("controls", &FreeModeGameManager::controls);
    t.field("skybox", &FreeModeGameManager::skybox);
    t.field("modeMusic", &FreeModeGameManager::modeMusic);
    t.operation("PauseButton", &FreeModeGameManager::PauseButton);
    t.operation("pauseFunction", &FreeModeGameManager::pauseFunction);
    t.operation("resumeFunction", &FreeModeGameManager::resumeFunction);
    t.operation("skipLevelButtonClick", &FreeModeGameManager::skipLevelButtonClick);
    t.operation("skipLevelyesButton", &FreeModeGameManager::skipLevelyesButton);
    t.operation("skipLevelNoButton", &FreeModeGameManager::skipLevelNoButton);
    t.operation("LevelComplete", &FreeModeGameManager::LevelComplete);
    t.operation("restart", &FreeModeGameManager::restart);
    t.operation("Menu", &FreeModeGameManager::Menu);
    t.operation("switchCameraFunction", &FreeModeGameManager::switchCameraFunction);
    t.operation("SettingTootgle", &FreeModeGameManager::SettingTootgle);
    t.operation("ResetCar1", &FreeModeGameManager::ResetCar1);
}

void FreeModeGameManager::onCreate() {
    instance = engine::Ref<FreeModeGameManager>(this);
    // Here rather than at set-up: the music starts at the end of the frame that creates the
    // scene, and must start as the night's when the night sky shows.
    applySavedMode(*this, skybox, modeMusic, getComponent<engine::AudioSource>());
}

// Gives a number counted from 1, not an index. The count is that of the shorter list, because
// onStart uses the one number for both: with 5 vehicles and 4 BicycleList entries it is 4.
int FreeModeGameManager::chosenVehicle() {
    const int count = static_cast<int>(std::min(vehicles.size(), BicycleList.size()));
    return savedChoice(*this, saved::kVehicle, 1, count, 1);
}

void FreeModeGameManager::onStart() {
    // Number 1 becomes index 0. The two lists must run in the same order, since target and Loader
    // are taken from the same index; with an empty list, at() throws instead of reading past the
    // end.
    const auto index = static_cast<std::size_t>(chosenVehicle() - 1);
    target = vehicles.at(index);
    if (auto* app = engine().service<engine::App>())
        app->setSleepTimeout(engine::SleepTimeout::NeverSleep);
    Loader = BicycleList.at(index);
    Loader->setActive(true);
    Loader->transform().setPosition(levelstart->position());
    Loader->transform().setRotation(levelstart->rotation());
    // Must come before switchCameraFunction below, whose first view writes the distance and height
    // through this reference.
    smoothFollowScript = engine::Ref<SmoothFollow>(OutSideCamera->getComponent<SmoothFollow>());
    // Starting from 1 makes the call below apply the first view and leave 2 for the first press.
    // The call also plays the click sound.
    cameraPosition = 1;
    switchCameraFunction();
}

// This object shadows the vehicle's position, not its rotation; ResetCar1 measures its lift from
// here.
void FreeModeGameManager::onUpdate() { transform().setPosition(target->position()); }

void FreeModeGameManager::playClickSound() {
    if (auto* s = getComponent<engine::AudioSource>()) s->playOneShot(click);
}

void FreeModeGameManager::PauseButton() {
    playClickSound();
    pauseFunction();
}

void FreeModeGameManager::pauseFunction() {
    engine().time().timeScale = 0;
    pauseMenu->setActive(true);
}

void FreeModeGameManager::resumeFunction() {
    pauseMenu->setActive(false);
    engine().time().timeScale = 1;
}

// Only stops time and leaves pauseMenu as it is. Both answers, skipLevelyesButton and
// skipLevelNoButton, set the scale back to 1.
void FreeModeGameManager::skipLevelButtonClick() {
    playClickSound();
    engine().time().timeScale = 0;
}

void FreeModeGameManager::skipLevelyesButton() {
    // The scale belongs to the engine, not to this scene, so it is restored before the result
    // scene loads.
    engine().time().timeScale = 1;
    // A skip earns nothing and took no time: without these the result screen would add the
    // last drive's earning again and show its time.
    storeOutcome(prefs(), Outcome::LevelSkipped, 0, 0, DriveKind::FreeDrive);
    engine().scenes().load("Game Over");
}

void FreeModeGameManager::skipLevelNoButton() {
    engine().time().timeScale = 1;
    // Also closes the pause menu, so declining a skip leads straight back to the drive even when
    // the menu was open.
    resumeFunction();
}

void FreeModeGameManager::LevelComplete() {
    // Free drive has no clock: the time shown is 0, not the last level's.
    storeOutcome(prefs(), Outcome::LevelComplete, kFreeEarning, 0, DriveKind::FreeDrive);
    engine().scenes().load("Game Over");
}

void FreeModeGameManager::failDrive() {
    // The result screen adds the stored earning to the cash, so a crash stores 0 to leave the
    // total unchanged.
    storeOutcome(prefs(), Outcome::Crash, 0, 0, DriveKind::FreeDrive);
    engine().scenes().load("Game Over");
}

void FreeModeGameManager::hideDrivingControls() {
    if (controls) controls->setActive(false);
}

void FreeModeGameManager::restart() {
    playClickSound();
    // Needed before the routine starts: its wait counts game time, which stands still at scale 0,
    // so a restart from the pause menu would never get to its load.
    engine().time().timeScale = 1;
    Loading->setActive(true);
    start(restartRoutine());
}

engine::Routine FreeModeGameManager::restartRoutine() {
    // Keeps the loading overlay up for two seconds before the scene is loaded afresh.
    co_await engine::WaitSeconds{kRestartSeconds};
    engine().scenes().load("FreeMode");
}

void FreeModeGameManager::Menu() {
    playClickSound();
    engine().time().timeScale = 1;
    engine().scenes().load("Main Menu");
}

// cameraPosition holds the view the next press will apply, not the one on screen. Presses run 1,
// 2, 3 and back to 1: far follow, near follow, dash.
void FreeModeGameManager::switchCameraFunction() {
    playClickSound();
    (void)scene().findWithTag("MainCamera");
    switch (cameraPosition) {
        case 1:
            maincamea->setActive(true);
            cameradash->setActive(false);
            greencam->setActive(false);
            blackcam->setActive(false);
            smoothFollowScript->distance = 8.18f;
            smoothFollowScript->height = 4.62f;
            cameraPosition = 2;
            break;
        case 2:
            // Moves the follow camera closer (8.18 to 5.2) and higher (4.62 to 5.82). It switches
            // no camera object, relying on case 1 having made maincamea active just before.
            smoothFollowScript->distance = 5.2f;
            smoothFollowScript->height = 5.82f;
            cameraPosition = 3;
            break;
        case 3:
            maincamea->setActive(false);
            cameradash->setActive(true);
            greencam->setActive(true);
            blackcam->setActive(true);
            // Wraps round, so the next press turns the dash cameras off again and restores the far
            // view.
            cameraPosition = 1;
            break;
        default:
            // Any other value changes nothing and stays as it is, so further presses would only
            // click.
            break;
    }
}

void FreeModeGameManager::SettingTootgle() {
    prefs().setInt(saved::kControl, settingtoggle->isOn ? 1 : 0);
}

void FreeModeGameManager::ResetCar1() {
    // Sets the height from the position last copied by onUpdate, so a vehicle at height 1 goes to
    // 4. A second press before the next update gives 4 again, not 7. The rotation is left alone.
    target->setPosition(transform().position() + engine::Vec3(0, kLift, 0));
}

}  // namespace game
