#include "platform/input/input.h"
#include "platform/scenario/builtin_commands.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"

namespace engine {

void addInputCommands(ScenarioCommands& commands) {
    // Keys by their window-system names ("Up", "Space", "Escape"); held until key-up.
    commands.registerCommand("key-down", "NAME",
                             [](ScenarioContext& ctx, const std::vector<std::string>& a) {
                                 ctx.input().setKey(a[0], true);
                                 return Step::done();
                             });
    commands.registerCommand("key-up", "NAME",
                             [](ScenarioContext& ctx, const std::vector<std::string>& a) {
                                 ctx.input().setKey(a[0], false);
                                 return Step::done();
                             });
}

}  // namespace engine
