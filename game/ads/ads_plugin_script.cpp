/*
 * Takes the ad service from creation to a running ad network and handles the player's consent.
 * onStart leads, with or without the terms dialog, to TermsOfServiceDialogClosed, which settles
 * userConsent, starts the network and loads the next scene in that order. CreateAdRequest reads
 * the shared userConsent flag for each request, and the privacy dialog's routine can change it
 * later. The network, the dialogs and the deployment settings are looked up when needed, and each
 * may be absent.
 */
#include "game/ads/ads_plugin_script.h"

#include "game/ads/deployment_settings.h"
#include "game/ads/start_scene.h"
#include "game/level/saved_progress.h"
#include "platform/ads/mobile_ads.h"
#include "platform/consent/consent_dialogs.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"

namespace game {

namespace {

constexpr const char* kNoAdService = "Cannot Find Gameobject with script Attached";
constexpr const char* kConsentTitle = "Ads Personalization";
constexpr const char* kConsentDescription =
    "When enabled, you'll see ads that are more relevant to you. Otherwise, you will still "
    "receive ads, but they will no longer be tailored toward you.";

// The registered ad service, while it lives in this engine's scene.
engine::Component* live(const engine::Ref<engine::Component>& ref, engine::Engine& engine) {
    // The static reference belongs to the process, not to an engine, so it can name a component
    // that is gone, is about to be destroyed or lives in another engine. All three count as no
    // registration.
    engine::Component* c = ref.get();
    if (!c || c->pendingDestroy() || &c->engine() != &engine) return nullptr;
    return c;
}

}  // namespace

// Until the terms step or the privacy dialog sets it, requests carry npa "1".
bool AdsPluginScript::userConsent = false;
engine::Ref<engine::Component> AdsPluginScript::instance;

// The strings are the names the component table holds for these members. They are independent of
// the C++ identifiers, so renaming a method does not change its string.
void AdsPluginScript::describe(engine::ComponentTable<AdsPluginScript>& t) {
    t.field("privacyPolicyLink", &AdsPluginScript::privacyPolicyLink);
    t.field("termAndServicesLink", &AdsPluginScript::termAndServicesLink);
    t.field("onRewardedAdComplete", &AdsPluginScript::onRewardedAdComplete);
    t.field("currentTimeScale", &AdsPluginScript::currentTimeScale);
    t.operation("ShowStartUpGDPRComplince", &AdsPluginScript::ShowStartUpGDPRComplince);
    t.operation("InitializeMobileAds", &AdsPluginScript::InitializeMobileAds);
    t.operation("ShowPrivacyDialog", &AdsPluginScript::ShowPrivacyDialog);
    t.operation("RequestBannerTop", &AdsPluginScript::RequestBannerTop);
    t.operation("RequestBannerTopLeft", &AdsPluginScript::RequestBannerTopLeft);
    t.operation("RequestBannerTopRight", &AdsPluginScript::RequestBannerTopRight);
    t.operation("RequestBannerBottomLeft", &AdsPluginScript::RequestBannerBottomLeft);
    t.operation("RequestBannerBottomRight", &AdsPluginScript::RequestBannerBottomRight);
    t.operation("RequestBannerBottom", &AdsPluginScript::RequestBannerBottom);
    t.operation("RequestRectangle", &AdsPluginScript::RequestRectangle);
    t.operation("ShowBanner", &AdsPluginScript::ShowBanner);
    t.operation("HideBanner", &AdsPluginScript::HideBanner);
    t.operation("ShowRectangleAd", &AdsPluginScript::ShowRectangleAd);
    t.operation("HideRectangleAd", &AdsPluginScript::HideRectangleAd);
    t.operation("RequestInterstitial", &AdsPluginScript::RequestInterstitial);
    t.operation("isinterstitailaAvailable", &AdsPluginScript::isinterstitailaAvailable);
    t.operation("DestroyInterstitial", &AdsPluginScript::DestroyInterstitial);
    t.operation("ShowInterstitial", &AdsPluginScript::ShowInterstitial);
    t.operation("CreateAndLoadRewardedAd", &AdsPluginScript::CreateAndLoadRewardedAd);
    t.operation("ShowRewardedAd", &AdsPluginScript::ShowRewardedAd);
}

// Returns the cached component while it is live and otherwise searches the scene again. The result
// can be null, so callers have to check it.
AdService* AdsPluginScript::Instance(engine::Engine& engine) {
    engine::Component* registered = live(instance, engine);
    if (!registered) {
        // Any component that is an ad service will do: tests put stand-ins in its place.
        registered = engine.scene().findFirstMatching([](const engine::Component& c) {
            return dynamic_cast<const AdService*>(&c) != nullptr;
        });
        // Also stored when the search found nothing, which clears a stale reference; the next call
        // then searches again.
        instance = registered;
    }
    if (!registered) {
        engine.log().write(kNoAdService);
        return nullptr;
    }
    // Component and AdService are unrelated base classes, so the conversion has to go through the
    // object's dynamic type.
    return dynamic_cast<AdService*>(registered);
}

// Compares this component with the registration but does not write it; Instance() does that. A
// second service removes its whole game object, not just itself.
void AdsPluginScript::onCreate() {
    engine::Component* registered = live(instance, engine());
    if (!registered) {
        gameObject().setPersistent(true);
    } else if (registered != this) {
        scene().destroy(gameObject());
    }
}

void AdsPluginScript::onStart() {
    if (gameObject().pendingDestroy()) return;  // a copy that the duplicate check removed
    // A missing key reads as 0, so a fresh install gets the dialog and later starts go straight
    // on.
    if (prefs().getInt(saved::kGDPRShown, 0) != 0) {
        TermsOfServiceDialogClosed();
    } else {
        ShowStartUpGDPRComplince();
    }
}

void AdsPluginScript::ShowStartUpGDPRComplince() {
    auto* dialogs = engine().service<engine::ConsentDialogs>();
    // Set before the branch because both ways out end in TermsOfServiceDialogClosed, which stores
    // the acceptance only when this flag is set.
    m_firstStart = true;
    if (!dialogs) {
        log().write("No consent dialogs on this platform; the terms step goes on without one");
        TermsOfServiceDialogClosed();
        return;
    }
    // The dialog may close after this component is destroyed; the reference lets the callback
    // notice that and do nothing.
    engine::Ref<AdsPluginScript> self(this);
    dialogs->showTermsOfService({termAndServicesLink, privacyPolicyLink}, [self] {
        if (AdsPluginScript* s = self.get()) s->TermsOfServiceDialogClosed();
    });
    // "GDPRShown" is stored when the dialog closes, not now: a start that ends while the
    // dialog is up has not seen the terms accepted, so the next start asks again.
}

// The shared end of the terms step, reached from a closed dialog, a platform without dialogs or a
// start where the terms were already accepted. Consent must be settled before InitializeMobileAds,
// because that builds the first rewarded request at once.
void AdsPluginScript::TermsOfServiceDialogClosed() {
    log().write("Accepted Terms of Service");
    if (m_firstStart) {
        prefs().setInt(saved::kGDPRShown, 1);
        m_firstStart = false;
    }
    // A player who declined personalised ads keeps that answer across restarts.
    auto* dialogs = engine().service<engine::ConsentDialogs>();
    engine::ConsentState answer =
        dialogs ? dialogs->state(ADS_PERSONALIZATION_CONSENT) : engine::ConsentState::Unknown;
    // Only an explicit No turns personalised ads off here. Yes and Unknown both give true, hence
    // npa "0"; No gives false, hence npa "1".
    userConsent = answer != engine::ConsentState::No;
    // With no recorded answer the mediation layer is told nothing, although userConsent is true.
    if (answer != engine::ConsentState::Unknown)
        if (auto* n = network()) n->setMediationConsent(userConsent);
    InitializeMobileAds();
    auto* start = engine().service<StartScene>();
    // A requested start scene is used once: its name is cleared after the load, so another pass
    // through here would load scene 1.
    if (start && !start->name.empty()) {
        engine().scenes().load(start->name);
        start->name.clear();
    } else {
        engine().scenes().load(1);
    }
}

void AdsPluginScript::InitializeMobileAds() {
    engine::MobileAds* n = network();
    if (!n) {
        log().write("No ad network on this platform; no ads are shown");
        return;
    }
    n->setPauseOnFullScreen(true);
    // Runs on the network's thread and touches nothing but the log.
    n->initialize([log = &log()](const engine::InitializationStatus& status) {
        // Adapters in a state other than these two are passed over without a log line.
        for (const auto& [name, state] : status.adapterStatusMap) {
            if (state == engine::AdapterState::NotReady)
                log->write("Adapter: " + name + " not ready.");
            else if (state == engine::AdapterState::Ready)
                log->write("Adapter: " + name + " is initialized.");
        }
    });
    // Loading starts here so that the first ShowRewardedAd has a chance of finding an ad ready.
    CreateAndLoadRewardedAd();
}

// Consent is read when the request is built. A changed answer therefore affects the next request,
// not ads already loading or loaded.
engine::AdRequest AdsPluginScript::CreateAdRequest() {
    if (engine::MobileAds* n = network())
        n->setRequestConfiguration(
            {engine::TagForChildDirectedTreatment::True});  // again before every request
    return engine::AdRequest::Builder()
        .addExtra("npa", userConsent ? "0" : "1")
        .addTestDevice(deployment().ads.testAdDeviceId)
        .build();
}

void AdsPluginScript::ShowPrivacyDialog() { start(ShowGDPRConsentDialogAndWait()); }

// Runs as a routine that checks the dialog once per frame, so the game keeps updating while it is
// open. Without a dialog service the consent stays unchanged.
engine::Routine AdsPluginScript::ShowGDPRConsentDialogAndWait() {
    auto* dialogs = engine().service<engine::ConsentDialogs>();
    if (!dialogs) co_return;
    const PrivacyPolicies& p = deployment().privacyPolicies;
    engine::ConsentDialog dialog;
    dialog.sections.push_back(
        {ADS_PERSONALIZATION_CONSENT, kConsentTitle, kConsentDescription, true});
    dialog.privacyPolicies = {p.firstAdNetwork, p.secondAdNetwork, privacyPolicyLink,
                              p.thirdAdNetwork, p.analytics};
    // Held by the routine across frames, so the wait object stays alive until it reports done.
    std::shared_ptr<engine::DialogWait> wait = dialogs->showConsent(dialog);
    while (!wait->done()) co_await engine::WaitNextFrame{};
    // Stricter than the terms step: once the dialog has been shown, anything but Yes, Unknown
    // included, counts as a refusal.
    bool yes = dialogs->state(ADS_PERSONALIZATION_CONSENT) == engine::ConsentState::Yes;
    userConsent = yes;
    if (engine::MobileAds* n = network()) n->setMediationConsent(yes);
}

// Null on a platform without an ad network, which callers treat as a reason to skip the ad work.
engine::MobileAds* AdsPluginScript::network() const {
    return engine().service<engine::MobileAds>();
}

// Returns a reference, so the fallback must outlive the call; a static object does. Without the
// service, identifiers and links read as empty strings.
const DeploymentSettings& AdsPluginScript::deployment() const {
    static const DeploymentSettings kNone;
    auto* d = engine().service<DeploymentSettings>();
    return d ? *d : kNone;
}

}  // namespace game
