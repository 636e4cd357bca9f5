#pragma once

// A small "Main Menu" for the menus' tests: the four panels with their component objects, one
// loading panel, six garage models with their info cards, ten level buttons with lock icons,
// wired as the game's scene wires them (garage → mode → level list → garage). Beside it a
// "GamePlay" to load, and a stand-in ad service that records the calls reaching it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/ad_service.h"
#include "game/menus/levelselection.h"
#include "game/menus/main_menu.h"
#include "game/menus/mode_selection.h"
#include "game/menus/register_menu_components.h"
#include "game/menus/vehicle_selection.h"
#include "platform/app/headless_app.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/register_audio_components.h"
#include "platform/input/input.h"
#include "platform/mesh/mesh_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace game::test {

// Records every ad call in order, as "ShowInterstitial" and so on.
struct RecordingAds : engine::Component, AdService {
    inline static std::vector<std::string> calls;
    void RequestBannerTop() override { calls.push_back("RequestBannerTop"); }
    void RequestBannerTopRight() override { calls.push_back("RequestBannerTopRight"); }
    void RequestInterstitial() override { calls.push_back("RequestInterstitial"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void CreateAndLoadRewardedAd() override { calls.push_back("CreateAndLoadRewardedAd"); }
    void ShowRewardedAd() override { calls.push_back("ShowRewardedAd"); }
};

std::string menuSceneJson();

inline constexpr double kFrame = 1.0 / 60;

struct MenuSceneFixture : engine::test::CoreFixture {
    engine::test::TempDir content;
    std::unique_ptr<engine::HeadlessApp> app;
    engine::Input input;
    engine::NullAudioBackend* sound = nullptr;
    std::unique_ptr<engine::Audio> audio;
    std::unique_ptr<engine::UiSystem> ui;  // the widgets take the frame's pointers

    MenuSceneFixture();
    ~MenuSceneFixture() override { engine->scene().destroyAll(); }
    void TearDown() override;

    // Loads "Main Menu"; with `ads`, a persistent ad service stands beside it.
    void loadMenu(bool ads = true);
    // Runs frames for `seconds` of game time at 60 frames per second.
    void run(double seconds);

    engine::GameObject& object(const std::string& path);
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    engine::Text& text(const std::string& path) {
        return *object(path).getComponent<engine::Text>();
    }
    float bar() { return object("Loading/LoadingBar").getComponent<engine::Slider>()->value(); }
    MainMenu& menu() { return *object("Menu").getComponent<MainMenu>(); }
    VehicleSelection& garage() { return *object("Garage").getComponent<VehicleSelection>(); }
    ModeSelection& mode() { return *object("Mode").getComponent<ModeSelection>(); }
    Levelselection& levels() { return *object("Levels").getComponent<Levelselection>(); }
    int clicks(const std::string& clip = "click") const;
    std::string logText() const;
};

}  // namespace game::test
