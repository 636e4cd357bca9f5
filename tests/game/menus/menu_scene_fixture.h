#pragma once

// A small "Main Menu" for the menus' tests: the four panels with their component objects, one
// loading panel, six garage models with their info cards, ten level buttons with lock icons,
// wired as the game's scene wires them (garage → mode → level list → garage). Beside it a
// "GamePlay" to load, and a stand-in ad service that records the calls reaching it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ad_service.h"
#include "game/menus/levelselection.h"
#include "game/menus/main_menu.h"
#include "game/menus/mode_selection.h"
#include "game/menus/register_menu_components.h"
#include "game/menus/vehicle_selection.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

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
    void ShowPrivacyDialog() override { calls.push_back("ShowPrivacyDialog"); }
};

std::string menuSceneJson();

inline constexpr double kFrame = 1.0 / 60;

// The content folder: the two scenes, and the real clips so names are checked as in the game.
struct MenuContent {
    MenuContent();
    engine::test::TempDir content;
};

struct MenuSceneFixture
    : MenuContent,
      engine::test::EngineFixture<engine::test::LogLines, engine::test::NoFaults,
                                  engine::test::SceneText, engine::test::UiScreen,
                                  engine::test::Rendering, engine::test::HeadlessAppService,
                                  engine::test::RecordedAudio> {
    MenuSceneFixture();

    // Loads "Main Menu"; with `ads`, a persistent ad service stands beside it.
    void loadMenu(bool ads = true);
    // Runs frames for `seconds` of game time at 60 frames per second.
    void run(double seconds);

    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    engine::Text& text(const std::string& path) { return component<engine::Text>(path); }
    float bar() { return component<engine::Slider>("Loading/LoadingBar").value(); }
    MainMenu& menu() { return component<MainMenu>("Menu"); }
    VehicleSelection& garage() { return component<VehicleSelection>("Garage"); }
    ModeSelection& mode() { return component<ModeSelection>("Mode"); }
    Levelselection& levels() { return component<Levelselection>("Levels"); }
    int clicks(const std::string& clip = "click") const { return played(clip); }

  private:
    engine::Provided<engine::Input> m_providedInput{*engine, &input};
};

}  // namespace game::test
