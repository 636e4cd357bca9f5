// Scenario scripts, parsed with the built-in commands before any frame runs.

#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_script.h"
#include "tests/fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ScenarioCommands commands;
    (void)engine::parseScenario(engine::fuzz::textOf(data, size), "fuzz.scn", commands);
    return 0;
}
