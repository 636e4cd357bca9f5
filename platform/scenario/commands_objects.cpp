/*
 * Registers the script commands that act on objects in the scene: calling an operation, setting or
 * printing a field, placing, showing and hiding. Each handler first turns its TARGET word into an
 * object through the context, then finds the component, field or place it needs, and only then
 * changes or prints something. A lookup that finds nothing, or text that does not fit, ends the
 * command with Step::error and the reason. Success is Step::done, so none of these commands waits
 * for a frame.
 */
#include <optional>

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

// Three numbers, or else a TARGET whose world position is meant.
Result<Vec3> readPlace(ScenarioContext& ctx, const std::string& at) {
    std::vector<double> numbers;
    std::size_t pos = 0;
    while ((pos = at.find_first_not_of(" \t", pos)) != std::string::npos) {
        // The last word has no blank after it, so end is npos; the next search then starts at
        // npos, finds nothing and ends the loop.
        std::size_t end = at.find_first_of(" \t", pos);
        auto n = parseNumber(std::string_view(at).substr(
            pos, end == std::string::npos ? std::string::npos : end - pos));
        if (!n) {
            // Drops the numbers read so far, or "1 2 3 x" would pass the size test below as the
            // place 1 2 3 instead of being looked up as a target.
            numbers.clear();
            break;
        }
        numbers.push_back(*n);
        pos = end;
    }
    if (numbers.size() == 3) {
        return Vec3(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
                    static_cast<float>(numbers[2]));
    }
    // Two or four numbers land here too and are tried as a target, so the failure names both forms
    // of AT.
    auto target = ctx.findTarget(at);
    if (!target) return Result<Vec3>::failure(target.error() + " (AT is a TARGET or x y z)");
    return (*target)->transform().position();
}

// Reads ARG as the operation takes it; returns what is wrong when it does not fit.
std::optional<std::string> readOperationArg(const std::string& label, ArgKind kind, const Args& a,
                                            OperationArg& out) {
    // a[0] and a[1] are the target and Type.Operation, so a third word exists only when the
    // optional ARG was written; a[2] must not be read without it.
    const bool given = a.size() > 2;
    switch (kind) {
        case ArgKind::None:
            if (given) return label + " takes no argument";
            out = std::monostate{};
            return std::nullopt;
        case ArgKind::Int: {
            // A missing argument and one that does not parse both leave n empty and share one
            // message.
            auto n = given ? parseInt32(a[2]) : std::nullopt;
            if (!n) return label + " takes an int argument";
            out = *n;
            return std::nullopt;
        }
        case ArgKind::Float: {
            auto f = given ? parseNumber(a[2]) : std::nullopt;
            if (!f) return label + " takes a float argument";
            out = static_cast<float>(*f);
            return std::nullopt;
        }
        case ArgKind::String:
            if (!given) return label + " takes a string argument";
            out = a[2];
            return std::nullopt;
    }
    return std::nullopt;
}

Step call(ScenarioContext& ctx, const Args& a) {
    auto target = ctx.findTarget(a[0]);
    if (!target) return Step::error(target.error());
    std::size_t dot = a[1].find('.');
    std::string typeName = a[1].substr(0, dot), opName = a[1].substr(dot + 1);
    auto component = findComponentByName(ctx.engine(), **target, typeName);
    if (!component) return Step::error(component.error());
    // The registry lookup needs no null test: findComponentByName returns only a component whose
    // type it found there.
    const Operation* op = ctx.engine().registry().find(**component)->operation(opName);
    if (!op) return Step::error(typeName + " has no operation \"" + opName + "\"");
    OperationArg arg;
    if (auto wrong = readOperationArg(a[1], op->arg, a, arg)) return Step::error(*wrong);
    // A fault inside the operation is the game's: the engine logs it and the script goes on.
    ctx.engine().callOperation(**component, opName, arg);
    return Step::done();
}

Step setField(ScenarioContext& ctx, const Args& a) {
    auto target = ctx.findTarget(a[0]);
    if (!target) return Step::error(target.error());
    auto field = ctx.field(**target, a[1]);
    if (!field) return Step::error(field.error());
    Status s = field->set(a[2]);
    if (!s) return Step::error(s.error());
    return Step::done();
}

Step print(ScenarioContext& ctx, const Args& a) {
    auto target = ctx.findTarget(a[0]);
    if (!target) return Step::error(target.error());
    auto field = ctx.field(**target, a[1]);
    if (!field) return Step::error(field.error());
    // Flushed at once: a reader of the output sees each line as soon as it is printed.
    ctx.out() << field->label() << " = " << printValue(field->value()) << std::endl;
    return Step::done();
}

Step place(ScenarioContext& ctx, const Args& a) {
    auto target = ctx.findTarget(a[0]);
    if (!target) return Step::error(target.error());
    auto at = readPlace(ctx, a[1]);
    if (!at) return Step::error(at.error());
    (*target)->transform().setPosition(*at);
    return Step::done();
}

// The flag is captured by value because the handler outlives this call. Some TARGET forms find
// shown objects only, so show needs a form that can also find a hidden one.
CommandHandler showOrHide(bool show) {
    return [show](ScenarioContext& ctx, const Args& a) {
        auto target = ctx.findTarget(a[0]);
        if (!target) return Step::error(target.error());
        (*target)->setActive(show);
        return Step::done();
    };
}

}  // namespace

void addObjectCommands(ScenarioCommands& commands) {
    commands.registerCommand("call", "TARGET Type.Operation [ARG]", call);
    commands.registerCommand("set", "TARGET Type.field VALUE...", setField);
    commands.registerCommand("print", "TARGET Type.field", print);
    commands.registerCommand("place", "TARGET AT...", place);
    commands.registerCommand("show", "TARGET", showOrHide(true));
    commands.registerCommand("hide", "TARGET", showOrHide(false));
}

}  // namespace engine
