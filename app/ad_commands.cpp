/*
 * Registers the scenario commands that steer the ad network and check what it was asked for, along
 * with those that press dialog buttons and look for overlays and toasts. Each handler captures the
 * network or the runtime by reference, so both must outlive any run of the commands. Values of
 * several words arrive as separate arguments, are joined back into one text and must equal the
 * text built from the recorded state. A handler answers with done, with failed when an expectation
 * does not hold, or with error when the command itself cannot be carried out.
 */
#include "app/ad_commands.h"

#include <optional>
#include <string>

#include "app/ad_facilities.h"
#include "app/game_commands.h"
#include "app/game_runtime.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/engine.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"
#include "platform/scenario/value_text.h"
#include "platform/toast/toast.h"
#include "platform/ui/ui_system.h"

namespace game {

using engine::Step;
using Args = std::vector<std::string>;

namespace {

// Rebuilds a value that was split into words, with one space between them: {"failure", "no",
// "fill"} from 1 gives "no fill". When `first` is past the last argument the result is empty.
std::string joinedFrom(const Args& args, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < args.size(); ++i) out += (i > first ? " " : "") + args[i];
    return out;
}

// One field of a recorded request as text; nothing for a field the request does not have.
std::optional<std::string> fieldOf(const engine::RecordedRequest& r, const std::string& field) {
    if (field == "format") return engine::adFormatName(r.format);
    if (field == "unit") return r.unitId;
    if (field == "size") return std::to_string(r.size.width) + "x" + std::to_string(r.size.height);
    // A request without a position reads as "none", so a scenario can expect that case as well.
    if (field == "anchor") return r.position ? engine::adPositionName(*r.position) : "none";
    // This is the enum's number, so a scenario has to give the digits and not a name.
    if (field == "child-directed") return std::to_string(static_cast<int>(r.childDirected));
    if (field == "test-device") {
        std::string all;
        for (const auto& d : r.request.testDevices) all += (all.empty() ? "" : " ") + d;
        return all;
    }
    // An extra is addressed by its key behind a prefix: the field "extra.color" finds the entry
    // whose key is "color".
    for (const auto& [key, value] : r.request.extras)
        if (field == "extra." + key) return value;
    // An extra the request lacks reads as empty text and not as an unknown field, so the check
    // ends in a met or failed expectation instead of a scenario error.
    if (field.starts_with("extra.")) return "";
    return std::nullopt;
}

// An unknown field is an error and a differing value a failure, so callers can pass the step
// straight on. `index` counts from 0 and serves only the message, which counts from 1: index 2 is
// reported as request 3.
Step checkRequest(const engine::RecordedRequest& r, std::size_t index, const Args& args) {
    auto got = fieldOf(r, args[0]);
    if (!got) {
        return Step::error("expect-ad-request: " + args[0] +
                           " is not a field (format, unit, size, anchor, child-directed, "
                           "test-device, extra.KEY)");
    }
    std::string want = joinedFrom(args, 1);
    if (*got == want) return Step::done();
    return Step::failed("expected request " + std::to_string(index + 1) + " " + args[0] + " " +
                        want + ", got " + *got);
}

}  // namespace

void addAdCommands(engine::ScenarioCommands& commands, GameRuntime& runtime) {
    // The handlers keep this reference, so the network must exist before the commands are added
    // and must not be replaced while they can still run.
    engine::MobileAds& ads = *runtime.ads().network;
    commands.registerCommand(
        "ads-set", "WHAT VALUE...", [&ads](engine::ScenarioContext&, const Args& args) {
            engine::AdNetworkSettings& s = ads.settings();
            std::string value = joinedFrom(args, 1);
            auto number = engine::parseNumber(value);
            // Name and value are tested together, so a known setting with a bad value falls
            // through to the error at the end: "fill 1.5" breaks the upper bound, no other branch
            // takes it, and the settings stay as they were. Both 0 and 1 are accepted.
            if (args[0] == "fill" && number && *number >= 0 && *number <= 1) {
                s.fillRate = *number;
            } else if (args[0] == "latency" && number && *number >= 0) {
                s.latency = *number;
            } else if (args[0] == "failure") {
                s.failureMessage = value;
            } else if (args[0] == "show-fails" && (value == "true" || value == "false")) {
                s.showFails = value == "true";
            } else {
                return Step::error(
                    "ads-set takes fill 0..1, latency SECONDS, failure TEXT or "
                    "show-fails true|false, not " +
                    joinedFrom(args, 0));
            }
            return Step::done();
        });
    commands.registerCommand("ads-close", "", [&ads](engine::ScenarioContext&, const Args&) {
        return ads.closeFullScreen() ? Step::done() : Step::error("no full-screen ad is shown");
    });
    commands.registerCommand("ads-watch-to-end", "", [&ads](engine::ScenarioContext&, const Args&) {
        return ads.watchToEnd() ? Step::done() : Step::error("no rewarded video is shown");
    });
    commands.registerCommand("ads-press-banner", "", [&ads](engine::ScenarioContext&, const Args&) {
        return ads.pressBanner() ? Step::done() : Step::error("no banner is on the screen");
    });
    commands.registerCommand("expect-ad-request", "FIELD VALUE...",
                             [&ads](engine::ScenarioContext&, const Args& args) {
                                 const auto& all = ads.requests();
                                 if (all.empty())
                                     return Step::failed("expected a request, got none");
                                 // Only the newest request is checked: with four recorded, index 3
                                 // is passed and the message speaks of request 4.
                                 return checkRequest(all.back(), all.size() - 1, args);
                             });
    commands.registerCommand("expect-every-ad-request", "FIELD VALUE...",
                             [&ads](engine::ScenarioContext&, const Args& args) {
                                 const auto& all = ads.requests();
                                 // Without this test an empty list would skip the loop below and
                                 // count as a met expectation.
                                 if (all.empty())
                                     return Step::failed("expected a request, got none");
                                 for (std::size_t i = 0; i < all.size(); ++i) {
                                     Step s = checkRequest(all[i], i, args);
                                     // The first request that does not match ends the check, so
                                     // the message names the earliest one.
                                     if (s.kind() != Step::Kind::Done) return s;
                                 }
                                 return Step::done();
                             });
    commands.registerCommand(
        "expect-ad-requests", "FORMAT N", [&ads](engine::ScenarioContext&, const Args& args) {
            std::size_t n = 0;
            for (engine::AdFormat f : {engine::AdFormat::Banner, engine::AdFormat::Interstitial,
                                       engine::AdFormat::Rewarded}) {
                if (args[0] == engine::adFormatName(f)) n = ads.requestCount(f);
            }
            // The counts are compared as text, so three requests match "3" but not "03".
            if (std::to_string(n) == args[1]) return Step::done();
            return Step::failed("expected " + args[1] + " " + args[0] + " requests, got " +
                                std::to_string(n));
        });
    commands.registerCommand(
        "expect-banners", "ANCHORS...", [&ads](engine::ScenarioContext&, const Args& args) {
            std::string got;
            // Anchors are joined in the order the network lists its banners, so a scenario must
            // write them in that order, and two banners at one anchor give its name twice.
            for (const auto& b : ads.shownBanners())
                got +=
                    (got.empty() ? "" : " ") + std::string(engine::adPositionName(b->position()));
            if (got.empty()) got = "none";
            std::string want = joinedFrom(args, 0);
            if (got == want) return Step::done();
            return Step::failed("expected banners on screen: " + want + ", got " + got);
        });
    commands.registerCommand(
        "press-dialog", "LABEL...", [&runtime](engine::ScenarioContext& ctx, const Args& args) {
            std::string label = joinedFrom(args, 0);
            engine::UiSystem& ui = runtime.ui();
            auto ids = ui.overlays();
            // The list is walked from its end, so if two overlays have a button with this label,
            // the one later in the list is pressed.
            for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
                engine::OverlayContent* c = ui.overlay(*it);
                for (std::size_t b = 0; c && b < c->buttons.size(); ++b) {
                    if (c->buttons[b].label != label || !c->buttons[b].visible) continue;
                    // A button without a rectangle is passed over and the search goes on. The tap
                    // only presses now; the returned step releases it later, so the command is not
                    // finished at this point.
                    if (auto rect = ui.overlayButtonRect(*it, b)) return tapAt(ctx, rect->centre());
                }
            }
            return Step::error("no shown dialog has a button \"" + label + "\"");
        });
    commands.registerCommand("expect-overlay", "TITLE true|false",
                             [&runtime](engine::ScenarioContext&, const Args& args) {
                                 bool shown = false;
                                 // One overlay with exactly this title is enough, wherever it
                                 // stands in the list; an id whose content is null is skipped.
                                 for (auto id : runtime.ui().overlays())
                                     if (auto* c = runtime.ui().overlay(id);
                                         c && c->title == args[0])
                                         shown = true;
                                 if (shown == (args[1] == "true")) return Step::done();
                                 // Only a mismatch gets here, so the expectation is the opposite
                                 // of what was found: a shown overlay gives "hidden, got it
                                 // shown".
                                 return Step::failed("expected overlay \"" + args[0] + "\" " +
                                                     (shown ? "hidden" : "shown") + ", got it " +
                                                     (shown ? "shown" : "hidden"));
                             });
    commands.registerCommand(
        "expect-toast", "TEXT...", [&runtime](engine::ScenarioContext&, const Args& args) {
            auto* toast = runtime.engine().service<engine::Toast>();
            std::string want = joinedFrom(args, 0);
            // Any entry of the history may match, but only as a whole text. Without a toast
            // service the command fails just as it does when no entry matches.
            if (toast)
                for (const auto& t : toast->history())
                    if (t == want) return Step::done();
            return Step::failed("expected a toast \"" + want + "\", got none such");
        });
}

}  // namespace game
