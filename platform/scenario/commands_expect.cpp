/*
 * Scenario checks that compare the running game with what a script expects, plus a command that
 * empties the captured log. Each check looks up its subject, compares once and returns a Step
 * straight away, without waiting for the value to change. Step::error means the check could not be
 * made, such as an unknown field or unreadable value; Step::failed means it was made and the
 * answer differs, and its message gives both sides. addExpectCommands() ties the functions to
 * their script names.
 */
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scenario/builtin_commands.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"
#include "platform/scenario/value_text.h"

namespace engine {

namespace {

using Args = std::vector<std::string>;

// Labels come from the UI facility; the command finds them by table name so that it works
// with whichever build registers a "Text" type.
constexpr const char* kLabelType = "Text";
constexpr const char* kLabelField = "text";

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Needs at least three arguments; the fourth, the tolerance, is optional.
Step expectField(ScenarioContext& ctx, const Args& a) {
    auto target = ctx.findTarget(a[0]);
    if (!target) return Step::error(target.error());
    auto field = ctx.field(**target, a[1]);
    if (!field) return Step::error(field.error());
    // The field itself parses the expected text, so both sides are compared as the field's own
    // type, and text it cannot read is an error rather than a mismatch.
    auto expected = field->parse(a[2]);
    if (!expected) return Step::error(expected.error());
    std::optional<double> tolerance;
    if (a.size() > 3) tolerance = parseNumber(a[3]);
    if (field->matches(*expected, tolerance)) return Step::done();
    return Step::failed("expected " + field->label() + " = " + a[2] +
                        (tolerance ? " (within " + a[3] + ")" : "") + " on " + (*target)->path() +
                        ", got " + printValue(field->value()));
}

Step expectActive(ScenarioContext& ctx, const Args& a) {
    bool want = *parseBool(a[1]);
    auto target = ctx.findTarget(a[0]);
    bool shown = false;
    std::string got;
    // For a target that findsShownOnly() accepts, a failed lookup counts as hidden: "@Car" with
    // false passes when no Car is found, and with true it fails, quoting the lookup's message. For
    // other targets a failed lookup is an error whichever state was wanted.
    if (!target) {
        // "@Type" and "#Tag" find only shown objects, so finding nothing means none is shown.
        if (!ScenarioContext::findsShownOnly(a[0])) return Step::error(target.error());
        got = target.error();
    } else {
        shown = (*target)->activeInHierarchy();
        got = shown ? "shown" : "hidden";
    }
    if (shown == want) return Step::done();
    return Step::failed("expected " + a[0] + (want ? " shown" : " hidden") + ", got " + got);
}

Step expectText(ScenarioContext& ctx, const Args& a) {
    // Checked before the target, so a build without labels gets this message instead of a lookup
    // error about one object.
    if (!ctx.engine().registry().find(kLabelType))
        return Step::error(std::string("expect-text needs labels (component type \"") + kLabelType +
                           "\"), and this build registers none");
    auto target = ctx.findTarget(a[0]);
    if (!target) return Step::error(target.error());
    auto field = ctx.field(**target, std::string(kLabelType) + "." + kLabelField);
    if (!field) return Step::error(field.error());
    Json value = field->value();
    // A string is taken as it is and anything else in its printed form; the comparison is then
    // exact, including case and spaces.
    std::string text = value.is_string() ? value.get<std::string>() : printValue(value);
    if (text == a[1]) return Step::done();
    return Step::failed("expected text " + inQuotes(a[1]) + " on " + (*target)->path() + ", got " +
                        inQuotes(text));
}

Step expectLog(ScenarioContext& ctx, const Args& a) {
    if (ctx.engine().log().contains(a[0])) return Step::done();
    // Reached only when no match was found, so every captured line counts as an "other" one: three
    // lines give "3 other lines, the last ..." and none gives "no line at all".
    std::vector<std::string> lines = ctx.engine().log().captured();
    std::string got = lines.empty() ? "no line at all"
                                    : std::to_string(lines.size()) + " other line" +
                                          (lines.size() == 1 ? "" : "s") + ", the last " +
                                          inQuotes(lines.back());
    return Step::failed("expected the log line " + inQuotes(a[0]) + ", got " + got);
}

Step expectScene(ScenarioContext& ctx, const Args& a) {
    const std::string& name = ctx.engine().scene().name();
    if (name == a[0]) return Step::done();
    return Step::failed("expected scene " + inQuotes(a[0]) + ", got " + inQuotes(name));
}

}  // namespace

void addExpectCommands(ScenarioCommands& commands) {
    commands.registerCommand("expect-field", "TARGET Type.field VALUE [TOLERANCE]", expectField);
    commands.registerCommand("expect-active", "TARGET true|false", expectActive);
    commands.registerCommand("expect-text", "TARGET TEXT...", expectText);
    commands.registerCommand("expect-log", "TEXT...", expectLog);
    commands.registerCommand("expect-scene", "NAME", expectScene);
    // Lets a script forget earlier output, so that a following expect-log cannot be satisfied by a
    // line captured before this point.
    commands.registerCommand("clear-log", "", [](ScenarioContext& ctx, const Args&) {
        ctx.engine().log().clearCaptured();
        return Step::done();
    });
}

}  // namespace engine
