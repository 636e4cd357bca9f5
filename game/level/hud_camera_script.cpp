/*
 * Runs one drive from set-up to result. Set-up picks the car and level from the saved choices,
 * places the car and starts a chain of timed routines that counts down and then shows the
 * controls. From then on each update follows the car, handles the pause keys and takes time off
 * the budget. A finish, a crash or an empty budget all pass through endDrive, which accepts one
 * outcome per drive, and only the call it accepts goes on to show the result panel.
 */
#include "game/level/hud_camera_script.h"

#include <algorithm>

#include "game/ads/ad_calls.h"
#include "game/level/coin_count.h"
#include "game/level/ghost_car.h"
#include "game/level/level_records.h"
#include "game/level/loading_bar.h"
#include "game/level/number_format.h"
#include "game/level/route_plan.h"
#include "game/level/saved_choice.h"
#include "game/level/saved_progress.h"
#include "platform/app/app.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/drive_controller.h"

namespace game {

Ref<HudCameraScript> HudCameraScript::instance;

void HudCameraScript::describe(ComponentTable<HudCameraScript>& t) {
    t.field("pauseMenu", &HudCameraScript::pauseMenu);
    t.field("target", &HudCameraScript::target);
    t.field("OutSideCamera", &HudCameraScript::OutSideCamera);
    t.field("cameraPosition", &HudCameraScript::cameraPosition);
    t.field("mytime", &HudCameraScript::mytime);
    t.field("timeRemaning", &HudCameraScript::timeRemaning);
    t.field("click", &HudCameraScript::click);
    t.field("Loading", &HudCameraScript::Loading);
    t.field("Spawnpoints", &HudCameraScript::Spawnpoints);
    t.field("loaderspawnobj", &HudCameraScript::loaderspawnobj);
    t.field("Loader", &HudCameraScript::Loader);
    t.field("Cars", &HudCameraScript::Cars);
    t.field("levelpref", &HudCameraScript::levelpref);
    t.field("smoothFollowScript", &HudCameraScript::smoothFollowScript);
    t.field("levels", &HudCameraScript::levels);
    t.field("controls", &HudCameraScript::controls);
    t.field("CurrentEndPoint", &HudCameraScript::CurrentEndPoint);
    t.field("levelfailedimage", &HudCameraScript::levelfailedimage);
    t.field("GoText", &HudCameraScript::GoText);
    t.field("skybox", &HudCameraScript::skybox);
    t.field("GameOverPanel", &HudCameraScript::GameOverPanel);
    t.field("GameOverScript", &HudCameraScript::GameOverScript);
    t.field("LoadingBar", &HudCameraScript::LoadingBar);
    t.field("LoadingCheck", &HudCameraScript::LoadingCheck);
    t.field("LoadingValue", &HudCameraScript::LoadingValue);
    t.field("Counter", &HudCameraScript::Counter);
    t.field("goClip", &HudCameraScript::goClip);
    t.field("modeMusic", &HudCameraScript::modeMusic);
    t.operation("LevelComplete", &HudCameraScript::LevelComplete);
    t.operation("LevelFailed", &HudCameraScript::LevelFailed);
    t.operation("TimeCalcultion", &HudCameraScript::TimeCalcultion);
    t.operation("GameOver", &HudCameraScript::GameOver);
    t.operation("pauseFunction", &HudCameraScript::pauseFunction);
    t.operation("resumeFunction", &HudCameraScript::resumeFunction);
    t.operation("restart", &HudCameraScript::restart);
    t.operation("Menu", &HudCameraScript::Menu);
    t.operation("switchCameraFunction", &HudCameraScript::switchCameraFunction);
    t.operation("ResetCar1", &HudCameraScript::ResetCar1);
}

engine::AudioSource* HudCameraScript::source() const { return getComponent<engine::AudioSource>(); }

// Silences the source at creation. The countdown beeps are one-shots on the same source, and its
// own clip starts in HideShow.
void HudCameraScript::onCreate() {
    instance = Ref<HudCameraScript>(this);
    if (auto* s = source()) s->stop();
}

// Levels count from 1 and the vector from 0, so level 3 is index 2. The initial 0 fails the range
// check and gives null.
const LevelInfo* HudCameraScript::activeLevel() const {
    if (levelpref < 1 || levelpref > static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<std::size_t>(levelpref - 1)];
}

void HudCameraScript::onStart() {
    // Hidden until HideShow ends the countdown. togglePause reads this same state to tell whether
    // the player is driving.
    controls->setActive(false);
    callAdService(*this, [](AdService& ads) { ads.RequestBannerTop(); });

    applySavedMode(*this, skybox, modeMusic, source());

    // Cars are numbered from 1, so vehicle 3 is Cars[2]. An empty list makes `at` throw.
    int vehicle = savedChoice(*this, saved::kVehicle, 1, static_cast<int>(Cars.size()), 1);
    target = Ref<Transform>(&Cars.at(static_cast<std::size_t>(vehicle - 1))->transform());

    // A level needs both a record and a spawn child: with 10 records and 8 children, 8 is the
    // highest level allowed.
    int levelCount =
        std::min(static_cast<int>(levels.size()), static_cast<int>(loaderspawnobj->childCount()));
    levelpref = savedChoice(*this, saved::kLevel, 1, levelCount, 1);
    if (auto* app = engine().service<engine::App>())
        app->setSleepTimeout(engine::SleepTimeout::NeverSleep);

    LevelInfo& level = levels.at(static_cast<std::size_t>(levelpref - 1));
    GameObject& end = level.EndPoint->gameObject();
    if (end.parent()) end.parent()->setActive(true);
    CurrentEndPoint = end.ref();

    // The chosen car. `target` is its transform, while endDrive, the camera switch and ResetCar1
    // reach its parts through Loader.
    Loader = Cars.at(static_cast<std::size_t>(vehicle - 1));
    Loader->setActive(true);

    // The lookup below counts on the list being empty before this loop and on the children
    // standing in level order.
    for (std::size_t i = 0; i < loaderspawnobj->childCount(); ++i)
        Spawnpoints.push_back(loaderspawnobj->child(i)->ref());
    Transform* spawn =
        Spawnpoints.at(static_cast<std::size_t>(levelpref - 1))->transform().child(0);
    // A spawn point without a child of its own serves as the starting place itself.
    if (!spawn) spawn = &Spawnpoints[static_cast<std::size_t>(levelpref - 1)]->transform();
    Loader->transform().setPosition(spawn->position());
    Loader->transform().setRotation(spawn->rotation());

    mytime = level.levelTime;
    smoothFollowScript = Ref<SmoothFollow>(OutSideCamera->getComponent<SmoothFollow>());
    // Matches case 1 of switchCameraFunction, so the first press goes to the outside camera.
    cameraPosition = 1;
    // The first beat sounds at once and the routines follow a real second apart: "2" after one
    // second, "3" after two, "GO" after three and the controls after four.
    playCounter(Counter);
    start(two());
}

void HudCameraScript::onUpdate() {
    // Keeps this object at the car's place, which ResetCar1 later uses as the point to lift from.
    transform().setPosition(target->position());
    // Escape (the device's back key) and P do what the pause and resume buttons do.
    if (const auto* input = engine().service<engine::Input>();
        input && (input->keyPressed("Escape") || input->keyPressed("P")))
        togglePause();
    TimeCalcultion();
    if (LoadingCheck) pulseLoadingBar(*LoadingBar, *LoadingValue);
}

void HudCameraScript::playCounter(const AudioClip& beep) {
    if (auto* s = source()) s->playOneShot(beep);
}

void HudCameraScript::playClickSound() {
    if (auto* s = source()) s->playOneShot(click);
}

Routine HudCameraScript::two() {
    co_await WaitRealSeconds{1};
    playCounter(Counter);
    GoText->setText("2");
    start(three());
}

Routine HudCameraScript::three() {
    co_await WaitRealSeconds{1};
    playCounter(Counter);
    GoText->setText("3");
    start(Go());
}

Routine HudCameraScript::Go() {
    co_await WaitRealSeconds{1};
    playCounter(goClip.empty() ? Counter : goClip);
    GoText->setText("GO");
    // Makes countdownOver() true a second before HideShow gives the player the controls.
    m_go = true;
    start(HideShow());
}

Routine HudCameraScript::HideShow() {
    co_await WaitRealSeconds{1};
    if (auto* s = source()) s->play();
    GoText->gameObject().setActive(false);
    controls->setActive(true);
}

// Below a minute the fraction is cut off, so 59.9 gives "59Sec". From there on the seconds are
// padded to two digits: 65.4 gives "1:05". There is no hour part, so 3600 gives "60:00".
std::string HudCameraScript::formatTime(float seconds) {
    int whole = static_cast<int>(seconds);  // toward zero: -0.3 shows as 0Sec
    if (seconds < 60) return std::to_string(whole) + "Sec";
    int minutes = whole / 60;
    int rest = whole % 60;
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Called from every update. Once holdBudget() has been called the budget stays frozen for the rest
// of the drive, as nothing here clears the flag.
void HudCameraScript::TimeCalcultion() {
    // A decided drive keeps the time it was decided with, on the label and in the store.
    if (m_budgetHeld || driveOver()) return;
    // Tested before the subtraction, so the drive ends one update after the budget runs out: 0.01
    // left and a 0.02 s frame give -0.01, shown as "0Sec", and the next call reaches TimeOver.
    if (mytime >= 0) {
        mytime -= time().deltaTime;
        timeRemaning->setText(formatTime(mytime));
    } else {
        TimeOver();
    }
}

bool HudCameraScript::endDrive(Outcome outcome, std::int32_t earning, std::int32_t time) {
    // The store decides who was first. A crash after the finish gets false here and changes
    // neither the result nor the car.
    if (!m_outcome.store(prefs(), outcome, earning, time)) return false;
    // The outcome is already stored by now, so a missing car or drive controller skips only the
    // braking.
    if (auto* drive = Loader ? Loader->getComponent<DriveController>() : nullptr) {
        drive->driverControl = false;
        drive->brakeInput = 1;
    }
    return true;
}

void HudCameraScript::TimeOver() {
    // The panel opens only for the call that ended the drive, so a late crash or finish does not
    // start it again.
    if (endDrive(Outcome::TimeUp, 0, 0)) GameOver();
}

void HudCameraScript::LevelFailed() {
    if (endDrive(Outcome::Crash, 0, 0)) GameOver();
}

void HudCameraScript::LevelComplete() {
    // The coin count comes from the vehicle's trigger handler when the level has one.
    const CoinCount* counter = scene().findFirst<CoinCount>();
    int coins = counter ? counter->coinsCollected() : 0;
    // Whole seconds, cut toward zero: 12.9 left counts as 12, and a budget just below zero counts
    // as 0. The same number goes to the outcome and to the level's best.
    const auto timeLeft = static_cast<std::int32_t>(mytime);
    // Ten coins earn 10 * 2 + 150 = 170. Leaving here when the drive was already over keeps a
    // repeated finish from being counted twice in the level's records.
    if (!endDrive(Outcome::LevelComplete, coins * 2 + 150, timeLeft)) return;
    recordFinish(timeLeft, coins);
    GameOver();
}

// Before the result screen starts, so that it can say whether the drive was a new best.
void HudCameraScript::recordFinish(std::int32_t timeLeft, std::int32_t coins) {
    const RunVerdict verdict = recordFinishedRun(prefs(), levelpref, timeLeft, coins);
    m_newBest = verdict.bestTime;
    // Only a better time replaces the ghost. A drive that beat just the coin record leaves the
    // kept one alone.
    if (!m_newBest) return;
    if (auto* ghost = scene().findFirst<GhostCar>()) ghost->keepRun();
}

void HudCameraScript::GameOver() {
    GameOverPanel->setActive(true);
    GameOverScript->setActive(true);
}

void HudCameraScript::pauseFunction() {
    controls->setActive(false);
    engine().time().timeScale = 0;
    pauseMenu->setActive(true);
}

void HudCameraScript::togglePause() {
    // The panel's own visibility is the pause state, so the keys and the on-screen buttons cannot
    // disagree about it.
    if (pauseMenu->activeSelf()) {
        resumeFunction();
    } else if (controls->activeSelf() && !driveOver()) {
        // Only while the player drives: the countdown and the result panel have no pause.
        pauseFunction();
    }
}

void HudCameraScript::resumeFunction() {
    controls->setActive(true);
    pauseMenu->setActive(false);
    engine().time().timeScale = 1;
}

void HudCameraScript::restart() {
    playClickSound();
    // Undoes the zero set by pauseFunction, since this can be called from the pause panel and the
    // next scene must not start frozen. Menu does the same.
    engine().time().timeScale = 1;
    Loading->setActive(true);
    start(Wait());
}

void HudCameraScript::Menu() {
    playClickSound();
    engine().time().timeScale = 1;
    Loading->setActive(true);
    start(menuWait());
}

// Not a coroutine itself: it hands on the loading routine for `start` to run, as menuWait does.
Routine HudCameraScript::Wait() {
    return loadSceneWithBar(engine(), "GamePlay", LoadingBar, LoadingValue);
}
Routine HudCameraScript::menuWait() {
    return loadSceneWithBar(engine(), "Main Menu", LoadingBar, LoadingValue);
}

void HudCameraScript::switchCameraFunction() {
    playClickSound();
    (void)scene().findWithTag("MainCamera");
    // Cycles 1, 2, 3 and back to 1. In 1 the car's first child is on and the outside camera off.
    // The other two use the outside camera, first close and low, then a little further back and
    // much higher. Any other value leaves everything as it is.
    switch (cameraPosition) {
        case 1:
            OutSideCamera->setActive(true);
            if (GameObject* inside = Loader->child(0)) inside->setActive(false);
            smoothFollowScript->distance = 3;
            smoothFollowScript->height = 1.5f;
            cameraPosition = 2;
            break;
        case 2:
            // The outside camera is already on from case 1, so only its distance and height
            // change.
            smoothFollowScript->distance = 3.36f;
            smoothFollowScript->height = 4.75f;
            cameraPosition = 3;
            break;
        case 3:
            OutSideCamera->setActive(false);
            if (GameObject* inside = Loader->child(0)) inside->setActive(true);
            cameraPosition = 1;
            break;
        default:
            break;
    }
}

void HudCameraScript::ResetCar1() {
    // Three units up from the car's place as of the last update, to clear whatever it is stuck on.
    const Vec3 lifted = transform().position() + Vec3(0, 3, 0);
    auto* drive = Loader ? Loader->getComponent<DriveController>() : nullptr;
    if (!drive) {
        // Without a drive controller the car is only moved and keeps its rotation.
        target->setPosition(lifted);
        return;
    }
    // A stuck car is usually on its side or turned across the deck: it comes down on its
    // wheels, facing the way the track goes there, and at rest.
    Quat pose = target->rotation();
    // Without a level, a route or a heading at this place, the car keeps the rotation it has.
    if (const LevelInfo* level = activeLevel())
        if (const AutopilotRoute* route = levelRoute(*level))
            if (auto way = headingAlong(route->points, lifted)) pose = lookRotation(*way);
    drive->resetTo(lifted, pose);
}

}  // namespace game
