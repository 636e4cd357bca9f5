#include "tests/game/ads/ad_world.h"

namespace game::test {
namespace {

constexpr const char* kAccepted = "Accepted Terms of Service";
constexpr const char* kTerms = engine::ConsentDialogs::kTermsTitle;

using AdService = AdWorld;

// The terms step across three starts: a start that ends while the dialog is up has not
// accepted anything, so the next one asks again; accepting leads on to scene 1 and starts the
// network; a returning player goes straight on in the first frame.
TEST_F(AdService, TheTermsDialogComesUntilItIsAccepted) {
    start(false);
    frames(1);
    ASSERT_NE(overlay(kTerms), nullptr);
    EXPECT_EQ(prefs->getInt(saved::kGDPRShown), 0);
    frames(60);
    EXPECT_EQ(engine().scene().name(), "Boot") << "nothing leads on while the dialog is up";
    EXPECT_FALSE(logged(kAccepted));

    start(false);  // quit or killed with the dialog up
    frames(1);
    ASSERT_NE(overlay(kTerms), nullptr) << "the terms were never accepted";
    press(kTerms, "Accept");
    EXPECT_EQ(prefs->getInt(saved::kGDPRShown), 1);
    EXPECT_TRUE(logged(kAccepted));
    frames(1);
    EXPECT_EQ(engine().scene().name(), "Splash");
    seconds(0.2);
    EXPECT_TRUE(logged("Adapter: LocalAdNetwork is initialized."));
    EXPECT_TRUE(logged("Adapter: MediationPartner not ready."));

    log.clearCaptured();
    start(true);
    frames(1);
    EXPECT_EQ(overlay(kTerms), nullptr);
    EXPECT_EQ(log.captured().front(), kAccepted) << "written in the first frame";
    EXPECT_EQ(engine().scene().name(), "Splash") << "scene 1, loaded at the first frame's end";
    EXPECT_TRUE(AdsPluginScript::userConsent);
}

// --scene and --level lead the start-up to the scene named, with the ad service alive there.
TEST_F(AdService, TheStartUpLeadsWhereTheCommandLineSaid) {
    startScene.name = "Main Menu";
    start();
    frames(2);
    EXPECT_EQ(engine().scene().name(), "Main Menu");
    EXPECT_EQ(count("Cannot Find Gameobject with script Attached"), 0);
    EXPECT_EQ(requests().back().position, engine::AdPosition::TopRight);
}

// Once Instance has registered the service, a later copy destroys its own object at creation;
// the registered one goes on across loads.
TEST_F(AdService, ALaterCopyDestroysItselfOnceOneIsRegistered) {
    start();
    frames(1);
    AdsPluginScript* first = &ads();
    ASSERT_EQ(AdsPluginScript::Instance(engine()), first);
    EXPECT_TRUE(first->gameObject().persistent());
    auto& copy = engine().scene().createObject("Copy");
    copy.addComponent<AdsPluginScript>();
    EXPECT_TRUE(copy.pendingDestroy());
    frames(1);
    EXPECT_EQ(engine().scene().find("Copy"), nullptr);
    seconds(4);
    EXPECT_EQ(engine().scene().name(), "Main Menu");
    EXPECT_EQ(AdsPluginScript::Instance(engine()), first);
    EXPECT_EQ(count(kAccepted), 1);
}

// Every request names the test device and is built after the child-directed tag True is
// installed.
TEST_F(AdService, EveryRequestCarriesTheTestDeviceAndTheChildDirectedTag) {
    start();
    seconds(4);  // the start-up's video, the splash's two loads, the menu's banner
    ads().RequestRectangle(6);
    ASSERT_GE(requests().size(), 5u);
    for (const auto& r : requests()) {
        SCOPED_TRACE(engine::adFormatName(r.format));
        EXPECT_EQ(r.request.testDevices, std::vector<std::string>{deployment.ads.testAdDeviceId});
        EXPECT_EQ(r.childDirected, engine::TagForChildDirectedTreatment::True);
        EXPECT_EQ(r.request.extras,
                  (std::vector<std::pair<std::string, std::string>>{{"npa", "0"}}));
    }
}

// The consent dialog's answer counts from the next request, goes to the second network, and
// holds across a restart: a No stays non-personalised ("npa" "1").
TEST_F(AdService, TheConsentAnswerCountsFromTheNextRequestAndAcrossRestarts) {
    struct Case {
        const char* name;
        bool turnOff;
        const char* npa;
    };
    const Case cases[] = {
        {"kept on", false, "0"},
        {"turned off", true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(consentFile());
        start();
        frames(1);
        ads().ShowPrivacyDialog();
        const char* title = engine::ConsentDialogs::kConsentTitle;
        ASSERT_NE(overlay(title), nullptr);
        EXPECT_TRUE(logged("Consent: consent dialog shown"));
        if (c.turnOff) press(title, "Ads Personalization: On");
        press(title, "Save");
        frames(1);  // the routine resumes
        EXPECT_EQ(network().mediationConsent(), !c.turnOff);
        ads().RequestBannerTop();
        EXPECT_EQ(requests().back().request.extras.front().second, c.npa);

        start();
        frames(1);
        ASSERT_FALSE(requests().empty());
        EXPECT_EQ(requests().front().request.extras.front().second, c.npa)
            << "the first request after the restart";
        EXPECT_EQ(network().mediationConsent(), !c.turnOff);
    }
}

}  // namespace
}  // namespace game::test
