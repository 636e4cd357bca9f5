/*
 * Registers the scenario commands that act on the running game: clicking widgets, taking
 * screenshots, switching the autopilot, checking the focus and driving the local game services.
 * Arguments are validated before anything is changed, and a bad one gives an error, while a check
 * that does not hold gives a failure. Clicks are not delivered to widgets directly; they become
 * pointer events in the input, spread over two steps by `tapAt`, which the dialog commands use
 * too.
 */
#include "app/game_commands.h"

#include <charconv>
#include <optional>

#include "app/game_runtime.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"
#include "platform/services/local_game_services.h"
#include "platform/ui/ui_system.h"

namespace game {

using engine::Step;

namespace {

// The whole text must be a number: "12" gives 12, while "12a", "1.5", "+5", an empty text and a
// value too large for 64 bits give nothing.
std::optional<std::int64_t> parseWhole(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Only these two exact spellings count; "True" or "1" gives nothing, which callers turn into an
// error.
std::optional<bool> parseFlag(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// The facility's id of an achievement named by its id or by the game's constant for it.
const std::string* achievementId(GameRuntime& runtime, const std::string& name) {
    // The services are used without a null check, so a caller must have made sure that they are
    // on.
    const engine::GameServicesCatalog& catalog = runtime.services()->catalog();
    const GameServiceIds* ids = runtime.engine().service<GameServiceIds>();
    // The constants are tried before the catalog. The result points into the id table or the
    // catalog and is not a copy, so it is valid only while they are.
    if (ids && name == "achievement_level_1_completed") return &ids->achievement_level_1_completed;
    if (ids && name == "achievement_levels_finished") return &ids->achievement_levels_finished;
    for (const auto& a : catalog.achievements)
        if (a.id == name) return &a.id;
    return nullptr;
}

// Services may be off for a content folder, so each handler fetches the pointer when it runs and
// reports an error if it is null.
void addServicesCommands(engine::ScenarioCommands& commands, GameRuntime& runtime) {
    commands.registerCommand(
        "services-signed-in", "true|false", [&runtime](engine::ScenarioContext&, const auto& args) {
            engine::LocalGameServices* services = runtime.services();
            if (!services) return Step::error("game services are off in this content folder");
            auto flag = parseFlag(args[0]);
            if (!flag) return Step::error("services-signed-in takes true or false, not " + args[0]);
            services->setSignedIn(*flag);
            return Step::done();
        });
    commands.registerCommand(
        "services-view", "achievements|leaderboard|close",
        [&runtime](engine::ScenarioContext&, const auto& args) {
            engine::LocalGameServices* services = runtime.services();
            if (!services) return Step::error("game services are off in this content folder");
            if (args[0] == "achievements") {
                services->showAchievementsView();
            } else if (args[0] == "leaderboard") {
                services->showLeaderboardView();
            } else if (args[0] == "close") {
                services->closeView();
            } else {
                return Step::error("services-view takes achievements, leaderboard or close, not " +
                                   args[0]);
            }
            return Step::done();
        });
    commands.registerCommand(
        "expect-score-reported", "VALUE", [&runtime](engine::ScenarioContext&, const auto& args) {
            engine::LocalGameServices* services = runtime.services();
            if (!services) return Step::error("game services are off in this content folder");
            auto value = parseWhole(args[0]);
            if (!value)
                return Step::error("expect-score-reported takes a whole number, not " + args[0]);
            std::string seen;
            for (const auto& r : services->reports()) {
                // Reports of other kinds are left out of both the match and the list of what was
                // seen.
                if (r.kind != engine::LocalGameServices::Report::Kind::Score) continue;
                // A refused report of the right value does not satisfy the check. It is listed
                // instead, so the message can read "got 120, 300 (refused)".
                if (r.score == *value && r.accepted) return Step::done();
                seen += (seen.empty() ? "" : ", ") + std::to_string(r.score) +
                        (r.accepted ? "" : " (refused)");
            }
            return Step::failed("expected a score of " + args[0] + " reported, got " +
                                (seen.empty() ? "none" : seen));
        });
    commands.registerCommand(
        "expect-achievement", "ID true|false",
        [&runtime](engine::ScenarioContext&, const auto& args) {
            engine::LocalGameServices* services = runtime.services();
            if (!services) return Step::error("game services are off in this content folder");
            const std::string* id = achievementId(runtime, args[0]);
            if (!id) return Step::error("no achievement " + args[0]);
            auto expected = parseFlag(args[1]);
            if (!expected)
                return Step::error("expect-achievement takes true or false, not " + args[1]);
            // The answer comes from the stored records, and failing to read them is an error, kept
            // apart from an achievement that is merely locked.
            auto state = services->records().achievement(*id);
            if (!state)
                return Step::error("cannot read achievement " + args[0] + ": " + state.error());
            // The presence of an unlock time is what counts as unlocked; the time itself is not
            // looked at.
            const bool unlocked = state->unlockedAt.has_value();
            if (unlocked == *expected) return Step::done();
            return Step::failed("expected achievement " + args[0] +
                                (*expected ? " unlocked" : " locked") + ", got " +
                                (unlocked ? "unlocked" : "locked"));
        });
}

}  // namespace

Step tapAt(engine::ScenarioContext& ctx, engine::Vec2 at) {
    // Finger 0 is the mouse: down before this frame, up before the next, as a tap.
    ctx.input().pointerMove(0, at);
    ctx.input().pointerDown(0, at);
    // The release is put off to the step's continuation, so a frame can see the pointer held down.
    // `at` is copied because this call has returned by then; `ctx` is held by reference and must
    // still exist.
    return Step::wait([&ctx, at] {
        ctx.input().pointerUp(0, at);
        return Step::done();
    });
}

void addGameCommands(engine::ScenarioCommands& commands, GameRuntime& runtime) {
    commands.registerCommand(
        "click", "TARGET", [&runtime](engine::ScenarioContext& ctx, const auto& args) {
            // The target is looked up when the command runs, so it may name something that was not
            // there when the commands were registered.
            auto target = ctx.findTarget(args[0]);
            if (!target) return Step::error(target.error());
            auto rect = runtime.ui().screenRectOf(**target);
            // A widget without a rectangle, or with an empty one, has no point to tap, so the
            // command stops before any pointer event is sent.
            if (!rect || rect->empty())
                return Step::error(args[0] + " is not a shown widget on the screen");
            return tapAt(ctx, rect->centre());
        });
    commands.registerCommand("screenshot", "FILE",
                             [&runtime](engine::ScenarioContext&, const auto& args) {
                                 runtime.render().requestScreenshot(args[0]);
                                 return Step::done();
                             });
    commands.registerCommand(
        "autopilot", "on|off", [&runtime](engine::ScenarioContext&, const auto& args) {
            // The argument is checked before the switch is touched, so a misspelt word leaves the
            // autopilot as it was.
            if (args[0] != "on" && args[0] != "off")
                return Step::error("autopilot takes on or off, not " + args[0]);
            runtime.autopilot().on = args[0] == "on";
            return Step::done();
        });
    commands.registerCommand(
        "expect-focus", "TARGET|none", [&runtime](engine::ScenarioContext& ctx, const auto& args) {
            const engine::FocusNavigator& focus = runtime.ui().focus();
            const engine::Component* focused = focus.focused();
            std::string got = focused ? focused->gameObject().path() : "none";
            // An overlay's button takes precedence over the widget path. It also replaces "none",
            // so `expect-focus none` fails while such a button has the focus.
            if (focus.focusedOverlayButton()) got = "an overlay's button";
            if (args[0] == "none") {
                if (got == "none") return Step::done();
                return Step::failed("expected no focus, got " + got);
            }
            auto target = ctx.findTarget(args[0]);
            if (!target) return Step::error(target.error());
            // Objects are compared by identity and not by path, so another object with the same
            // path does not pass.
            if (focused && &focused->gameObject() == *target) return Step::done();
            return Step::failed("expected the focus on " + (*target)->path() + ", got " + got);
        });
    addServicesCommands(commands, runtime);
}

}  // namespace game
