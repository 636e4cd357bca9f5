#include "app/game_commands.h"

#include "app/game_runtime.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"
#include "platform/ui/ui_system.h"

namespace game {

using engine::Step;

Step tapAt(engine::ScenarioContext& ctx, engine::Vec2 at) {
    // Finger 0 is the mouse: down before this frame, up before the next, as a tap.
    ctx.input().pointerMove(0, at);
    ctx.input().pointerDown(0, at);
    return Step::wait([&ctx, at] {
        ctx.input().pointerUp(0, at);
        return Step::done();
    });
}

void addGameCommands(engine::ScenarioCommands& commands, GameRuntime& runtime) {
    commands.registerCommand(
        "click", "TARGET", [&runtime](engine::ScenarioContext& ctx, const auto& args) {
            auto target = ctx.findTarget(args[0]);
            if (!target) return Step::error(target.error());
            auto rect = runtime.ui().screenRectOf(**target);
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
            if (args[0] != "on" && args[0] != "off")
                return Step::error("autopilot takes on or off, not " + args[0]);
            runtime.autopilot().on = args[0] == "on";
            return Step::done();
        });
}

}  // namespace game
