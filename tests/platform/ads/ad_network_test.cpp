#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/mobile_ads.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// An engine with the screen layer and the local network on its own thread.
struct Network : ::testing::Test {
    Log log;
    std::unique_ptr<Prefs> prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    Input input;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<MobileAds> ads;

    // What the handlers saw, with the thread they ran on.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    Network() {
        log.setEchoToStderr(false);
        engine = std::make_unique<Engine>(log, *prefs, registry, "");
        ui = std::make_unique<UiSystem>(*engine, input);
        ads = std::make_unique<MobileAds>(*engine, makeAdWorker());
    }
    void restart() {
        ads.reset();
        ui.reset();
        engine = std::make_unique<Engine>(log, *prefs, registry, "");
        ui = std::make_unique<UiSystem>(*engine, input);
        ads = std::make_unique<MobileAds>(*engine, makeAdWorker());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    std::function<void()> note(const std::string& what) {
        return [this, what] {
            std::lock_guard lock(mutex);
            events.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    }
    std::function<void(const AdError&)> noteError(const std::string& what) {
        return [this, what](const AdError& e) { note(what + ": " + e.message)(); };
    }
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex);
        return events;
    }
    OverlayContent* banner() {
        auto shown = ads->shownBanners();
        return shown.empty() ? nullptr : ui->overlay(ui->overlays().front());
    }
};

// Loads are answered after the latency, on the network's thread, filled or failed as the
// fill rate says; 0.5 fills every second load.
TEST_F(Network, LoadsAreAnsweredOnTheWorkerAfterTheLatency) {
    struct Case {
        const char* name;
        double fill;
        std::vector<std::string> answers;  // of three loads
    };
    const Case cases[] = {
        {"every load filled", 1, {"loaded", "loaded", "loaded"}},
        {"none filled", 0, {"failed: No fill", "failed: No fill", "failed: No fill"}},
        {"every second one", 0.5, {"failed: No fill", "loaded", "failed: No fill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        threads.clear();
        ads->settings().fillRate = c.fill;
        ads->settings().latency = 0.1;
        std::vector<std::shared_ptr<InterstitialAd>> loads;
        for (int i = 0; i < 3; ++i) {
            auto ad = ads->createInterstitial("unit");
            ad->OnAdLoaded += note("loaded");
            ad->OnAdFailedToLoad += noteError("failed");
            ad->loadAd({});
            loads.push_back(ad);
        }
        frames(5);  // 0.083 s
        EXPECT_TRUE(seen().empty()) << "answered before the latency";
        frames(1);  // 0.1 s
        EXPECT_EQ(seen(), c.answers);
        for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
        for (std::size_t i = 0; i < loads.size(); ++i)
            EXPECT_EQ(loads[i]->isLoaded(), c.answers[i] == "loaded");
        restart();  // a fresh clock and fill count
    }
}

// Each load is recorded as asked, with the request configuration in force when it was made.
TEST_F(Network, RecordsEveryRequest) {
    auto banner = ads->createBannerView("b-unit", AdSize::banner(), AdPosition::TopRight);
    banner->loadAd(AdRequest::Builder().addExtra("npa", "1").addTestDevice("DEV").build());
    ads->setRequestConfiguration({TagForChildDirectedTreatment::True});
    auto rewarded = ads->createRewardedAd("r-unit");
    rewarded->loadAd(AdRequest::Builder().addExtra("npa", "0").build());
    ASSERT_EQ(ads->requests().size(), 2u);
    const RecordedRequest& a = ads->requests()[0];
    EXPECT_EQ(a.format, AdFormat::Banner);
    EXPECT_EQ(a.unitId, "b-unit");
    EXPECT_EQ(a.size.width, 320);
    EXPECT_EQ(a.position, AdPosition::TopRight);
    EXPECT_EQ(a.request.extras, (std::vector<std::pair<std::string, std::string>>{{"npa", "1"}}));
    EXPECT_EQ(a.request.testDevices, std::vector<std::string>{"DEV"});
    EXPECT_EQ(a.childDirected, TagForChildDirectedTreatment::Unspecified);
    const RecordedRequest& b = ads->requests()[1];
    EXPECT_EQ(b.format, AdFormat::Rewarded);
    EXPECT_FALSE(b.position.has_value());
    EXPECT_EQ(b.childDirected, TagForChildDirectedTreatment::True);
}

// A long session's record keeps only the latest requests, so that it stays bounded, while the
// count of each format covers every request.
TEST_F(Network, ALongSessionKeepsTheLatestRequestsAndCountsAll) {
    const std::size_t loads = 5 * MobileAds::kRequestsKept + 3;
    auto interstitial = ads->createInterstitial("i-unit");
    for (std::size_t i = 0; i < loads; ++i)
        interstitial->loadAd(AdRequest::Builder().addExtra("n", std::to_string(i)).build());
    auto banner = ads->createBannerView("b-unit", AdSize::banner(), AdPosition::Top);
    banner->loadAd({});
    const auto& kept = ads->requests();
    EXPECT_GE(kept.size(), MobileAds::kRequestsKept);
    EXPECT_LE(kept.size(), 2 * MobileAds::kRequestsKept);
    EXPECT_EQ(kept.back().format, AdFormat::Banner) << "the latest is last";
    const RecordedRequest& beforeIt = kept[kept.size() - 2];
    EXPECT_EQ(beforeIt.request.extras.front().second, std::to_string(loads - 1));
    EXPECT_EQ(ads->requestCount(AdFormat::Interstitial), loads);
    EXPECT_EQ(ads->requestCount(AdFormat::Banner), 1u);
    EXPECT_EQ(ads->requestCount(AdFormat::Rewarded), 0u);
}

// A loaded banner is a box at its anchor, its size scaled with the screen, under dialogs shown
// before it; hiding, destroying or dropping the view takes it off.
TEST_F(Network, BannersShowAtTheirAnchorUntilHiddenOrGone) {
    ui->setScreenSize(2560, 1440);  // twice the reference size
    OverlayContent dialog;
    dialog.title = "Dialog";
    ui->showOverlay(dialog);
    ads->settings().latency = 0;
    auto view = ads->createBannerView("unit", AdSize::banner(), AdPosition::TopRight);
    view->loadAd({});
    EXPECT_EQ(banner(), nullptr) << "nothing shows before the load is answered";
    frames(1);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->anchor, OverlayAnchor::TopRight);
    EXPECT_EQ(ui->overlay(ui->overlays().back())->title, "Dialog") << "the dialog stays on top";
    auto rect = ui->overlayButtonRect(ui->overlays().front(), 0);
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->x1, 2560, 640) << "in the right-hand corner";
    view->hide();
    frames(1);
    EXPECT_EQ(banner(), nullptr);
    view->show();
    frames(1);
    EXPECT_NE(banner(), nullptr);
    view.reset();
    frames(1);
    EXPECT_EQ(banner(), nullptr) << "a dropped view leaves nothing behind";
    EXPECT_EQ(ui->overlays().size(), 1u);
}

// A pressed banner opens its page: opening and leaving the application at once, closed when
// the player is back.
TEST_F(Network, APressedBannerOpensAndComesBack) {
    ads->settings().latency = 0.05;
    auto view = ads->createBannerView("unit", AdSize::banner(), AdPosition::Top);
    view->OnAdOpening += note("opening");
    view->OnAdLeavingApplication += note("leaving");
    view->OnAdClosed += note("closed");
    view->loadAd({});
    EXPECT_FALSE(ads->pressBanner()) << "not on screen yet";
    frames(4);
    ASSERT_TRUE(ads->pressBanner());
    frames(1);
    EXPECT_EQ(seen(), (std::vector<std::string>{"opening", "leaving"}));
    frames(3);
    EXPECT_EQ(seen(), (std::vector<std::string>{"opening", "leaving", "closed"}));
}

// A shown interstitial covers the game: game time stands still while the time scale is left
// alone, the close button shows after the count, and closing raises closed.
TEST_F(Network, AnInterstitialPausesTheGameUntilClosed) {
    ads->settings().latency = 0;
    ads->settings().closeAfter = 1;
    ads->setPauseOnFullScreen(true);
    auto ad = ads->createInterstitial("unit");
    ad->OnAdOpening += note("opening");
    ad->OnAdClosed += note("closed");
    ad->show();
    EXPECT_FALSE(ads->fullScreenShown()) << "not loaded: nothing shows";
    ad->loadAd({});
    frames(1);
    ad->show();
    ASSERT_TRUE(ads->fullScreenShown());
    EXPECT_FALSE(ad->isLoaded()) << "an ad is shown once";
    double gameTime = engine->time().time;
    frames(30);
    EXPECT_EQ(engine->time().time, gameTime);
    EXPECT_EQ(engine->time().timeScale, 1);
    OverlayContent* cover = ui->overlay(ads->fullScreenOverlay());
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->buttons[0].visible) << "no close button during the count";
    frames(31);
    EXPECT_TRUE(cover->buttons[0].visible);
    auto close = cover->buttons[0].onClick;  // the call closes the overlay that holds it
    close();
    frames(1);
    EXPECT_FALSE(ads->fullScreenShown());
    EXPECT_GT(engine->time().time, gameTime);
    EXPECT_EQ(seen(), (std::vector<std::string>{"opening", "closed"}));
}

// A rewarded video pays once, only when watched to its end; closed early it pays nothing;
// with show failures it reports that and shows nothing.
TEST_F(Network, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        int watchFrames;  // frames before closing
        bool showFails;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"watched to the end", 70, false, {"opening", "reward 100 coins", "closed"}},
        {"closed early", 30, false, {"opening", "closed"}},
        {"fails to show", 0, true, {"failed to show: The ad could not be shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ads->settings().latency = 0;
        ads->settings().rewardedSeconds = 1;
        ads->settings().showFails = c.showFails;
        auto ad = ads->createRewardedAd("unit");
        ad->OnAdOpening += note("opening");
        ad->OnAdClosed += note("closed");
        ad->OnAdFailedToShow += noteError("failed to show");
        ad->OnUserEarnedReward += [this](const Reward& r) {
            note("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type)();
        };
        ad->loadAd({});
        frames(1);
        ad->show();
        frames(c.watchFrames);
        ads->closeFullScreen();
        frames(1);
        EXPECT_EQ(seen(), c.events);
    }
}

// Nothing is raised for an object destroyed while its load is under way.
TEST_F(Network, ADestroyedAdRaisesNothing) {
    ads->settings().latency = 0.05;
    auto view = ads->createBannerView("unit", AdSize::banner(), AdPosition::Top);
    view->OnAdLoaded += note("loaded");
    view->loadAd({});
    view->destroy();
    frames(10);
    EXPECT_TRUE(seen().empty());
    EXPECT_FALSE(view->isLoaded());
    EXPECT_TRUE(ads->shownBanners().empty());
}

}  // namespace
}  // namespace engine
