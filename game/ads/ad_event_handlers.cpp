// What the ad service does with each event of the network. The member handlers run on the
// main thread (the network's executor hands them over); the static ones run on the network's
// thread and only log.

#include <charconv>

#include "game/ads/ads_plugin_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/binding.h"

namespace game {

namespace {

// The reward's amount as a plain decimal number: 100 as "100", 2.5 as "2.5".
std::string decimal(double v) {
    // The shortest text that reads back as the same double needs at most 24 characters, so 32
    // always suffice and the error code goes unchecked. to_chars writes no terminator, hence the
    // string built up to r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

void AdsPluginScript::HandleAdLoaded() { log().write("HandleAdLoaded event received"); }

// The logged name differs from the method's, so search the log for HandleFailedToReceiveAd.
void AdsPluginScript::HandleAdFailedToLoad(const engine::AdError& args) {
    log().write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdsPluginScript::HandleAdOpened() { log().write("HandleAdOpened event received"); }

void AdsPluginScript::HandleAdClosed() { log().write("HandleAdClosed event received"); }

void AdsPluginScript::HandleAdLeftApplication() {
    log().write("HandleAdLeftApplication event received");
}

void AdsPluginScript::HandleInterstitialLoaded() {
    log().write("HandleInterstitialLoaded event received");
}

// Only logs; no new request starts from here.
void AdsPluginScript::HandleInterstitialFailedToLoad(const engine::AdError& args) {
    log().write("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void AdsPluginScript::HandleInterstitialOpened() {
    log().write("HandleInterstitialOpened event received");
    // Remembers the game's speed for HandleInterstitialClosed to put back. A game paused at 0 when
    // the ad opens is therefore still at 0 after it closes.
    currentTimeScale = engine().time().timeScale;
}

void AdsPluginScript::HandleInterstitialClosed() {
    // Overwrites any change made to the time scale while the ad was open, and relies on the opened
    // event having come first.
    engine().time().timeScale = currentTimeScale;
    // Asks for the next interstitial once this one is done with.
    RequestInterstitial();
    log().write("HandleInterstitialClosed event received");
}

void AdsPluginScript::HandleRewardedAdLoaded() {
    log().write("HandleRewardedAdLoaded event received");
}

// Unlike a failure to show, a failure to load does not ask for another ad here.
void AdsPluginScript::HandleRewardedAdFailedToLoad(const engine::AdError& args) {
    log().write("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}

void AdsPluginScript::HandleRewardedAdFailedToShow(const engine::AdError& args) {
    // Replaces the ad that could not be shown, just as closing one does.
    CreateAndLoadRewardedAd();
    log().write("HandleRewardedAdFailedToShow event received with message: " + args.message);
}

// Grants nothing itself: the reward has its own event, so closing an ad only lines up the next
// one.
void AdsPluginScript::HandleRewardedAdClosed() {
    CreateAndLoadRewardedAd();
    log().write("HandleRewardedAdClosed event received");
}

void AdsPluginScript::HandleUserEarnedReward(const engine::Reward& args) {
    // An amount of 2.5 with type "coins" ends the line with "for 2.5 coins".
    log().write("HandleRewardedAdRewarded event received for " + decimal(args.amount) + " " +
                args.type);
    // Runs the calls bound to onRewardedAdComplete, the one place here where a reward reaches the
    // game. No new ad is requested at this point; that is left to HandleRewardedAdClosed.
    engine::callBindings(engine(), *this, "onRewardedAdComplete", onRewardedAdComplete);
}

// The log comes in as an argument because a static handler has no component to get it from.
void AdsPluginScript::HandleInterstitialLeftApplication(engine::Log& log) {
    log.write("HandleInterstitialLeftApplication event received");
}

void AdsPluginScript::HandleRewardedAdOpening(engine::Log& log) {
    log.write("HandleRewardedAdOpening event received");
}

// The rectangle handlers write the same texts as the HandleAd ones above, so a log line alone
// doesn't tell which ad it concerns.
void AdsPluginScript::HandleRectangleAdLoaded(engine::Log& log) {
    log.write("HandleAdLoaded event received");
}

void AdsPluginScript::HandleRectangleAdFailedToLoad(engine::Log& log, const engine::AdError& args) {
    log.write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdsPluginScript::HandleRectangleAdOpened(engine::Log& log) {
    log.write("HandleAdOpened event received");
}

void AdsPluginScript::HandleRectangleAdClosed(engine::Log& log) {
    log.write("HandleAdClosed event received");
}

void AdsPluginScript::HandleRectangleAdLeftApplication(engine::Log& log) {
    log.write("HandleAdLeftApplication event received");
}

}  // namespace game
