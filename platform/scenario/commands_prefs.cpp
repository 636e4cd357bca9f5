/*
 * Writes preferences from a script and checks them against what a line expects. The handlers go
 * straight to the engine's preference store, while expectPref searches a list of its entries and
 * lets the stored type decide how the wanted text is compared. A mismatch ends in Step::failed,
 * with the wanted value and what was found in the message.
 */
#include <cmath>

#include "platform/core/engine.h"
#include "platform/scenario/builtin_commands.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"
#include "platform/scenario/value_text.h"
#include "platform/store/prefs.h"

namespace engine {

namespace {

constexpr double kFloatTolerance = 1e-4;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Compares by the type the key was stored with; an absent key matches any zero.
Step expectPref(ScenarioContext& ctx, const std::string& key, const std::string& want) {
    std::vector<Prefs::Entry> entries = ctx.engine().prefs().entries();
    const Prefs::Entry* entry = nullptr;
    // entry points into the local list, which must stay alive and unchanged until the last message
    // is built.
    for (const auto& e : entries)
        if (e.key == key) entry = &e;

    if (!entry) {
        auto n = parseNumber(want);
        // With the key absent, empty text, "0" and "0.0" pass, while "1" fails.
        if (want.empty() || (n && *n == 0)) return Step::done();
        return Step::failed("expected " + key + " = " + want + ", got no such key");
    }
    if (auto* i = std::get_if<std::int32_t>(&entry->value)) {
        auto n = parseNumber(want);
        // Compared as doubles, which hold a 32-bit int exactly: a stored 3 matches "3" but not
        // "3.5".
        if (n && *n == *i) return Step::done();
        return Step::failed("expected " + key + " = " + want + ", got " + std::to_string(*i) +
                            " (an int)");
    }
    if (auto* f = std::get_if<float>(&entry->value)) {
        auto n = parseNumber(want);
        // A float stored from 0.1 is about 0.1000000015 once widened, so plain equality with the
        // double 0.1 would fail; the gap of 1.5e-9 is well inside the tolerance.
        if (n && std::abs(*n - static_cast<double>(*f)) <= kFloatTolerance) return Step::done();
        return Step::failed("expected " + key + " = " + want + ", got " + formatFloat(*f) +
                            " (a float)");
    }
    const std::string& s = std::get<std::string>(entry->value);
    if (s == want) return Step::done();
    return Step::failed("expected " + key + " = " + inQuotes(want) + ", got " + inQuotes(s) +
                        " (a string)");
}

}  // namespace

void addPrefCommands(ScenarioCommands& commands) {
    commands.registerCommand("pref-int", "KEY INT",
                             [](ScenarioContext& ctx, const std::vector<std::string>& a) {
                                 // The result is dereferenced untested, so the text must already
                                 // be known to parse. checkArgument has the rule for it under the
                                 // usage word INT; another word there would lose that rule.
                                 ctx.engine().prefs().setInt(a[0], *parseInt32(a[1]));
                                 return Step::done();
                             });
    commands.registerCommand(
        "pref-float", "KEY FLOAT", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
            ctx.engine().prefs().setFloat(a[0], static_cast<float>(*parseNumber(a[1])));
            return Step::done();
        });
    commands.registerCommand("pref-string", "KEY TEXT...",
                             [](ScenarioContext& ctx, const std::vector<std::string>& a) {
                                 ctx.engine().prefs().setString(a[0], a[1]);
                                 return Step::done();
                             });
    commands.registerCommand("expect-pref", "KEY VALUE...",
                             [](ScenarioContext& ctx, const std::vector<std::string>& a) {
                                 return expectPref(ctx, a[0], a[1]);
                             });
}

}  // namespace engine
