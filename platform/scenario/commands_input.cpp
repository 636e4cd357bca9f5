#include <array>
#include <utility>

#include "platform/input/input.h"
#include "platform/scenario/builtin_commands.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"

namespace engine {

void addInputCommands(ScenarioCommands& commands) {
    // Keys by their window-system names ("Up", "Space", "Escape"); held until key-up. A name no
    // key has is refused when the script is read, not held to no effect.
    commands.registerCommand("key-down", "KEYNAME",
                             [](ScenarioContext& ctx, const std::vector<std::string>& a) {
                                 ctx.input().setKey(a[0], true);
                                 return Step::done();
                             });
    commands.registerCommand("key-up", "KEYNAME",
                             [](ScenarioContext& ctx, const std::vector<std::string>& a) {
                                 ctx.input().setKey(a[0], false);
                                 return Step::done();
                             });
    // A press as short as a player's: down before this frame, up before the next.
    commands.registerCommand("key-tap", "KEYNAME",
                             [](ScenarioContext& ctx, const std::vector<std::string>& a) {
                                 ctx.input().setKey(a[0], true);
                                 return Step::wait([&ctx, key = a[0]] {
                                     ctx.input().setKey(key, false);
                                     return Step::done();
                                 });
                             });
    // The same on a game controller, which the tap connects first.
    commands.registerCommand(
        "pad-tap", "a|b|x|y|back|start|up|down|left|right",
        [](ScenarioContext& ctx, const std::vector<std::string>& a) {
            using B = Input::Button;
            static constexpr std::array<std::pair<const char*, B>, 10> kButtons{{
                {"a", B::South},
                {"b", B::East},
                {"x", B::West},
                {"y", B::North},
                {"back", B::Back},
                {"start", B::Start},
                {"up", B::DPadUp},
                {"down", B::DPadDown},
                {"left", B::DPadLeft},
                {"right", B::DPadRight},
            }};
            for (const auto& [name, button] : kButtons) {
                if (a[0] != name) continue;
                ctx.input().setControllerConnected(true);
                ctx.input().setControllerButton(button, true);
                return Step::wait([&ctx, b = button] {
                    ctx.input().setControllerButton(b, false);
                    return Step::done();
                });
            }
            return Step::error(
                "pad-tap takes a, b, x, y, back, start, up, down, left or right, not " + a[0]);
        });
}

}  // namespace engine
