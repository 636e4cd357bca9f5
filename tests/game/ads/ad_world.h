#pragma once

// The game's own facilities and content, in one engine, started at the boot scene as the game
// binary starts it: the ad service, the local ad network on its own thread, the consent
// dialogs (their answers in a file of the test's own), the toast. A restart is a new engine on
// the same saved progress and answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/ad_facilities.h"
#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/ads/ads_plugin_script.h"
#include "game/ads/deployment_settings.h"
#include "game/ads/start_scene.h"
#include "game/level/saved_progress.h"
#include "platform/ads/mobile_ads.h"
#include "platform/consent/consent_dialogs.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace game::test {

// Counts the rewards the ad service hands on, as the garage's reward routine would take them.
class RewardCounter : public engine::Component {
  public:
    int rewards = 0;
    static void describe(engine::ComponentTable<RewardCounter>& t) {
        t.operation("Givereward", &RewardCounter::Givereward);
    }
    void Givereward() { ++rewards; }
};

struct AdWorld : ::testing::Test {
    engine::test::TempDir dir;
    engine::Log log;
    std::unique_ptr<engine::Prefs> prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    DeploymentSettings deployment;
    StartScene startScene;
    std::unique_ptr<GameRuntime> runtime;

    AdWorld() {
        log.setEchoToStderr(false);
        registerComponents(registry);
        registry.add<RewardCounter>("RewardCounter");
        auto d = readDeploymentSettings(std::string(TEST_CONTENT_DIR) + "/deployment.json");
        EXPECT_TRUE(d) << d.error();
        if (d) deployment = *d;
        deployment.adNetwork.latency = 0.1;
        AdsPluginScript::userConsent = false;
    }
    ~AdWorld() override { runtime.reset(); }

    std::string consentFile() const { return dir.path + "/consent.json"; }
    engine::Engine& engine() { return runtime->engine(); }

    // A start of the game at the boot scene; `returning` as a player who accepted the terms.
    void start(bool returning = true) {
        runtime.reset();
        if (returning) prefs->setInt(saved::kGDPRShown, 1);
        GameRuntime::Options o{TEST_CONTENT_DIR, false, false, deployment.adNetwork, consentFile()};
        auto rt = GameRuntime::create(log, *prefs, registry, o);
        ASSERT_TRUE(rt) << rt.error();
        runtime = std::move(*rt);
        engine().provide<DeploymentSettings>(&deployment);
        engine().provide<StartScene>(&startScene);
        ASSERT_TRUE(engine().scenes().readBuildList());
        engine::Status s = engine().scenes().loadNow("Boot");
        ASSERT_TRUE(s) << s.error();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    AdsPluginScript& ads() {
        auto* a = engine().scene().findFirst<AdsPluginScript>();
        if (!a) throw std::runtime_error("no ad service");
        return *a;
    }
    engine::MobileAds& network() { return *runtime->ads().network; }
    engine::UiSystem& ui() { return runtime->ui(); }
    const std::vector<engine::RecordedRequest>& requests() { return network().requests(); }
    int count(const std::string& line) {
        auto lines = log.captured();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool logged(const std::string& line) { return log.contains(line); }

    // The shown overlay with this title, or null.
    engine::OverlayContent* overlay(const std::string& title) {
        for (auto id : ui().overlays())
            if (auto* c = ui().overlay(id); c && c->title == title) return c;
        return nullptr;
    }
    // Presses the button of that overlay, as a finger on it would.
    void press(const std::string& title, const std::string& label) {
        engine::OverlayContent* c = overlay(title);
        ASSERT_NE(c, nullptr) << "no overlay " << title;
        for (auto& b : c->buttons) {
            if (b.label == label) {
                auto click = b.onClick;  // the click may close the overlay
                click();
                return;
            }
        }
        FAIL() << "no button " << label << " on " << title;
    }
};

}  // namespace game::test
