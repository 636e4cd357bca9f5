#include "platform/toast/toast.h"
#include "tests/game/ads/ad_world.h"

namespace game::test {

struct AdPlacements : AdWorld {
    // A returning player's start, at the placeholder menu with its banner loaded.
    void startAtTheMenu() {
        startScene.name = "Main Menu";
        start();
        seconds(0.5);
    }
    std::vector<engine::AdPosition> bannersOnScreen() {
        std::vector<engine::AdPosition> out;
        for (const auto& b : network().shownBanners()) out.push_back(b->position());
        return out;
    }
};

namespace {

using engine::AdPosition;

// One banner slot: a request anywhere replaces the banner before it, even one still loading.
TEST_F(AdPlacements, ABannerRequestReplacesTheBannerBeforeIt) {
    startAtTheMenu();
    EXPECT_EQ(bannersOnScreen(), std::vector<AdPosition>{AdPosition::TopRight});
    ads().RequestBannerTop();
    EXPECT_TRUE(logged("**************Baner Loaded*************"));
    frames(1);
    EXPECT_TRUE(bannersOnScreen().empty()) << "the old one is gone before the new one loads";
    ads().RequestBannerBottomLeft();  // while the top one is still loading
    seconds(0.2);
    EXPECT_EQ(bannersOnScreen(), std::vector<AdPosition>{AdPosition::BottomLeft});
    ads().HideBanner();
    frames(1);
    EXPECT_TRUE(bannersOnScreen().empty());
    ads().ShowBanner();
    frames(1);
    EXPECT_EQ(bannersOnScreen(), std::vector<AdPosition>{AdPosition::BottomLeft});
}

// The rectangle sits beside the banner; hiding destroys it, so only a new request brings it
// back. Its handlers log the banner's texts.
TEST_F(AdPlacements, HidingTheRectangleDestroysIt) {
    startAtTheMenu();
    log.clearCaptured();
    ads().RequestRectangle(static_cast<int>(AdPosition::Center));
    seconds(0.2);
    EXPECT_EQ(bannersOnScreen(),
              (std::vector<AdPosition>{AdPosition::TopRight, AdPosition::Center}));
    EXPECT_EQ(count("HandleAdLoaded event received"), 1);
    ads().HideRectangleAd();
    ads().ShowRectangleAd();
    frames(1);
    EXPECT_EQ(bannersOnScreen(), std::vector<AdPosition>{AdPosition::TopRight});
    ads().RequestRectangle(static_cast<int>(AdPosition::BottomRight));
    seconds(0.2);
    EXPECT_EQ(bannersOnScreen(),
              (std::vector<AdPosition>{AdPosition::TopRight, AdPosition::BottomRight}));
    ads().RequestRectangle(9);
    EXPECT_TRUE(logged("RequestRectangle: 9 is not an anchor position (0 to 6)"));
}

// Pressing a banner or the rectangle: opened, left the application, closed once back, each
// written by its own handlers.
TEST_F(AdPlacements, PressedBannersLogOpenedLeftAndClosed) {
    struct Case {
        const char* name;
        bool rectangle;
    };
    for (const Case& c : {Case{"banner", false}, Case{"rectangle", true}}) {
        SCOPED_TRACE(c.name);
        startAtTheMenu();
        if (c.rectangle) {
            ads().HideBanner();
            ads().RequestRectangle(static_cast<int>(AdPosition::Top));
            seconds(0.2);
        }
        log.clearCaptured();
        ASSERT_TRUE(network().pressBanner());
        seconds(0.2);
        EXPECT_EQ(log.captured(),
                  (std::vector<std::string>{"HandleAdOpened event received",
                                            "HandleAdLeftApplication event received",
                                            "HandleAdClosed event received"}));
    }
}

// Loads that fail are only logged, with the network's message, each format in its words.
TEST_F(AdPlacements, FailedLoadsAreLoggedWithTheMessage) {
    deployment.adNetwork.fillRate = 0;
    deployment.adNetwork.failureMessage = "Nothing to show";
    startAtTheMenu();
    ads().RequestRectangle(0);
    ads().RequestInterstitial();
    seconds(0.2);
    for (const char* line :
         {"HandleRewardedAdFailedToLoad event received with message: Nothing to show",
          "HandleInterstitialFailedToLoad event received with message: Nothing to show",
          "HandleFailedToReceiveAd event received with message: Nothing to show"}) {
        EXPECT_TRUE(logged(line)) << line;
    }
    EXPECT_EQ(count("HandleFailedToReceiveAd event received with message: Nothing to show"), 2)
        << "the menu's banner and the rectangle";
}

// An interstitial shown and closed puts back the time scale it found when it opened, and a new
// one is requested at once; its own page leaves the application.
TEST_F(AdPlacements, AClosedInterstitialRestoresTheTimeScaleAndReloads) {
    startAtTheMenu();
    ads().RequestInterstitial();
    EXPECT_FALSE(ads().isinterstitailaAvailable());
    seconds(0.2);
    ASSERT_TRUE(ads().isinterstitailaAvailable());
    EXPECT_TRUE(logged("HandleInterstitialLoaded event received"));
    engine().time().timeScale = 0.5f;
    log.clearCaptured();
    ads().ShowInterstitial();
    frames(1);
    EXPECT_TRUE(logged("HandleInterstitialOpened event received"));
    EXPECT_FLOAT_EQ(ads().currentTimeScale, 0.5f);
    EXPECT_TRUE(engine().time().pausedByApp);
    press("Advertisement", "Learn more");
    frames(1);
    EXPECT_TRUE(logged("HandleInterstitialLeftApplication event received"));
    engine().time().timeScale = 0;  // the game paused itself meanwhile
    std::size_t before = requests().size();
    ASSERT_TRUE(network().closeFullScreen());
    frames(1);
    EXPECT_TRUE(logged("HandleInterstitialClosed event received"));
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.5f);
    EXPECT_FALSE(engine().time().pausedByApp);
    ASSERT_EQ(requests().size(), before + 1);
    EXPECT_EQ(requests().back().format, engine::AdFormat::Interstitial);
    seconds(0.2);
    EXPECT_TRUE(ads().isinterstitailaAvailable());
}

// Asking to show what has not loaded: the interstitial only logs; the rewarded video tells the
// player, asks for a new one and logs; neither pays anything.
TEST_F(AdPlacements, ShowingWhatHasNotLoaded) {
    deployment.adNetwork.fillRate = 0;
    startAtTheMenu();
    auto& counter = engine().scene().createObject("Garage").addComponent<RewardCounter>();
    ads().onRewardedAdComplete.push_back(
        {counter.gameObject().ref(), "RewardCounter", "Givereward", {}});
    log.clearCaptured();
    std::size_t before = requests().size();
    ads().ShowInterstitial();
    EXPECT_EQ(log.captured(), std::vector<std::string>{"Interstitial is not ready yet"});
    EXPECT_EQ(requests().size(), before);

    ads().ShowRewardedAd();
    EXPECT_EQ(log.captured().back(), "Rewarded ad is not ready yet");
    auto* toast = engine().service<engine::Toast>();
    ASSERT_NE(toast->current(), nullptr);
    EXPECT_EQ(*toast->current(), "Sorry! no Video is available Right Now Try again Later");
    ASSERT_EQ(requests().size(), before + 1);
    EXPECT_EQ(requests().back().format, engine::AdFormat::Rewarded);
    EXPECT_FALSE(network().fullScreenShown());
    seconds(1);
    EXPECT_EQ(counter.rewards, 0);
}

// A video watched to its reward raises onRewardedAdComplete once; closing it early or a
// failure to show pays nothing; each is followed by a new video.
TEST_F(AdPlacements, ARewardIsHandedOnOnce) {
    struct Case {
        const char* name;
        bool watch;
        bool showFails;
        int rewards;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"watched to the end",
         true,
         false,
         1,
         {"HandleRewardedAdOpening event received",
          "HandleRewardedAdRewarded event received for 100 coins",
          "HandleRewardedAdClosed event received"}},
        {"closed early",
         false,
         false,
         0,
         {"HandleRewardedAdOpening event received", "HandleRewardedAdClosed event received"}},
        {"failed to show",
         false,
         true,
         0,
         {"HandleRewardedAdFailedToShow event received with message: The ad could not be "
          "shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deployment.adNetwork.showFails = c.showFails;
        startAtTheMenu();
        auto& counter = engine().scene().createObject("Garage").addComponent<RewardCounter>();
        ads().onRewardedAdComplete = {
            {counter.gameObject().ref(), "RewardCounter", "Givereward", {}}};
        log.clearCaptured();
        std::size_t before = requests().size();
        ads().ShowRewardedAd();
        frames(1);
        if (c.watch) {
            ASSERT_TRUE(network().watchToEnd());
        }
        frames(1);
        network().closeFullScreen();
        frames(1);
        EXPECT_EQ(log.captured(), c.lines);
        EXPECT_EQ(counter.rewards, c.rewards);
        ASSERT_EQ(requests().size(), before + 1) << "a new video is asked for";
        EXPECT_EQ(requests().back().format, engine::AdFormat::Rewarded);
    }
}

// Events raised on the network's thread after the objects that asked are gone, and after the
// ad service itself is gone, are dropped on the main thread without harm.
TEST_F(AdPlacements, EventsAfterTheirAskersAreGoneDoNoHarm) {
    startAtTheMenu();
    ads().RequestBannerTop();
    ads().RequestRectangle(1);
    ads().RequestInterstitial();
    ads().CreateAndLoadRewardedAd();
    engine().scenes().load("Splash");  // the scene that asked goes
    engine().scene().destroy(ads().gameObject());
    frames(1);
    log.clearCaptured();
    seconds(0.3);
    // The splash finds no service; of the handlers only the rectangle's direct one runs.
    EXPECT_EQ(log.captured(),
              (std::vector<std::string>{"Cannot Find Gameobject with script Attached",
                                        "Cannot Find Gameobject with script Attached",
                                        "HandleAdLoaded event received"}));
    EXPECT_EQ(AdsPluginScript::Instance(engine()), nullptr);

    // And a game that ends with answers still on their way.
    startAtTheMenu();
    ads().RequestBannerTop();
    ads().CreateAndLoadRewardedAd();
    runtime.reset();
}

}  // namespace
}  // namespace game::test
