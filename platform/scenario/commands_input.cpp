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
}

}  // namespace engine
