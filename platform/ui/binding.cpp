/*
 * Loads, saves, copies and fires bindings. Reading checks the shape of the JSON at once, then
 * leaves the target, component, operation and argument to a deferred step. Firing looks the
 * component and operation up again by name, since a binding may also be built in code or its
 * target may have changed since loading. The argument is fitted at both points: convertArg is
 * strict about what a scene file says, while adapt lets an int or a float change type just before
 * the call.
 */
#include "platform/ui/binding.h"

#include <cstdint>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

namespace {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

// The argument as the operation takes it; false when it does not fit.
bool convertArg(const Json& j, ArgKind kind, OperationArg& out) {
    // A missing "arg" arrives here as null too, so an operation that takes an argument refuses
    // both, and one that takes none accepts both.
    if (j.is_null()) {
        out = std::monostate{};
        return kind == ArgKind::None;
    }
    switch (kind) {
        case ArgKind::None:
            return false;
        case ArgKind::Int:
            // Booleans travel as 1 or 0, because OperationArg is given no bool here; SetActive
            // relies on this and later tests for non-zero.
            if (j.is_boolean()) {
                out = j.get<bool>() ? 1 : 0;
                return true;
            }
            if (!j.is_number_integer()) return false;
            // Compared as 64 bits before narrowing, so 2147483648 is refused instead of wrapping
            // to a negative int.
            if (j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX)
                return false;
            out = static_cast<int>(j.get<std::int64_t>());
            return true;
        case ArgKind::Float:
            if (!j.is_number()) return false;
            out = j.get<float>();
            return true;
        case ArgKind::String:
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
    }
    return false;
}

// Bindings built in code may carry an int where a float is taken, and so on.
OperationArg adapt(const OperationArg& arg, ArgKind kind) {
    // The operation's kind decides: None drops whatever was given, a float 2.9 becomes the int 2
    // (cut towards zero), and an int 3 becomes the string "3". Other mismatches, such as a string
    // for an int, pass through unchanged.
    switch (kind) {
        case ArgKind::None:
            return std::monostate{};
        case ArgKind::Int:
            if (const float* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
            return arg;
        case ArgKind::Float:
            if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
            return arg;
        case ArgKind::String:
            if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
            return arg;
    }
    return arg;
}

Json argJson(const OperationArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return *i;
    if (const float* f = std::get_if<float>(&arg)) return *f;
    if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
    return nullptr;
}

std::string componentNames(const GameObject& obj) {
    std::string names;
    for (const auto& c : obj.components()) {
        if (!names.empty()) names += ", ";
        names += c->typeInfo() ? c->typeInfo()->name : std::string("?");
    }
    return names.empty() ? "none" : names;
}

std::string operationNames(const TypeInfo& type) {
    std::string names;
    for (const auto& op : type.operations) {
        if (!names.empty()) names += ", ";
        names += op.name;
    }
    return names.empty() ? "none" : names;
}

Status checkBinding(Binding& out, GameObject& obj, const Json& arg, const std::string& path) {
    // GameObject is a reserved name and not a component, so it is settled before the component
    // search, with SetActive as its single operation.
    if (out.component == Binding::kGameObject) {
        if (out.operation != "SetActive")
            return Status::failure(path + ".operation = \"" + out.operation +
                                   "\", expected \"SetActive\" of GameObject");
        if (!convertArg(arg, ArgKind::Int, out.arg))
            return fieldError(path + ".arg", arg, "true or false");
        return {};
    }
    const TypeInfo* type = nullptr;
    for (const auto& c : obj.components()) {
        // The first component of that name decides which operations are valid; one without type
        // information cannot be matched.
        if (c->typeInfo() && c->typeInfo()->name == out.component) {
            type = c->typeInfo();
            break;
        }
    }
    if (!type) {
        return Status::failure(path + ".component = \"" + out.component +
                               "\", expected a component of " + obj.path() + " (" +
                               componentNames(obj) + ")");
    }
    const Operation* op = type->operation(out.operation);
    if (!op) {
        return Status::failure(path + ".operation = \"" + out.operation +
                               "\", expected an operation of " + out.component + " (" +
                               operationNames(*type) + ")");
    }
    if (!convertArg(arg, op->arg, out.arg)) {
        std::string what =
            std::string(argKindName(op->arg)) + " for " + out.component + "." + out.operation;
        return fieldError(path + ".arg", arg, what.c_str());
    }
    return {};
}

}  // namespace

Status FieldTraits<Binding>::read(Binding& out, const Json& j, ReadContext& ctx,
                                  const std::string& path) {
    const char* expected = "{\"target\", \"component\", \"operation\"} with an optional \"arg\"";
    if (!j.is_object()) return fieldError(path, j, expected);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Unknown keys are errors, so a misspelt "args" is reported rather than read as a call
        // without an argument.
        if (k != "target" && k != "component" && k != "operation" && k != "arg")
            return Status::failure(path + "." + k + ": unknown field");
    }
    for (const char* key : {"target", "component", "operation"}) {
        auto it = j.find(key);
        if (it == j.end())
            return Status::failure(path + ": no \"" + key + "\", expected " + expected);
        if (!it->is_string() || it->get<std::string>().empty())
            return fieldError(path + "." + key, *it, "a non-empty string");
    }
    // The loop above has established that these three keys exist, which indexing a const Json
    // requires.
    std::string target = j["target"].get<std::string>();
    out.component = j["component"].get<std::string>();
    out.operation = j["operation"].get<std::string>();
    Json arg = j.contains("arg") ? j["arg"] : Json(nullptr);
    // The target may be an object that is not loaded yet, so it is resolved later. The step holds
    // `out` and `ctx` by reference: both must stay at the same address until it has run, so a
    // vector holding `out` must not reallocate meanwhile. The other values are copied because they
    // end with this call. Failures found here surface from the deferred step, not from read().
    ctx.defer([&out, &ctx, target, arg, path]() -> Status {
        GameObject* obj = ctx.resolve(target);
        if (!obj)
            return Status::failure(path + ".target = \"" + target +
                                   "\", expected the path of an object in the scene");
        out.target = Ref<GameObject>(objectLife(*obj));
        return checkBinding(out, *obj, arg, path);
    });
    return {};
}

Json FieldTraits<Binding>::write(const Binding& b) {
    Json o = Json::object();
    o["target"] = b.target ? Json(b.target->path()) : Json(nullptr);
    o["component"] = b.component;
    o["operation"] = b.operation;
    if (!std::holds_alternative<std::monostate>(b.arg)) o["arg"] = argJson(b.arg);
    return o;
}

void FieldTraits<Binding>::copy(Binding& dst, const Binding& src, const Remap& remap) {
    // The copy points at whatever remap gives for the source's target; an empty target skips remap
    // and stays empty.
    dst.target = Ref<GameObject>(src.target.life() ? remap(src.target.life()) : nullptr);
    dst.component = src.component;
    dst.operation = src.operation;
    dst.arg = src.arg;
}

void callBindings(Engine& engine, Component& owner, const char* list,
                  const std::vector<Binding>& bindings) {
    // A call may change the list (a spawned copy, a rebinding); the calls of this firing are
    // the ones it had when it fired.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is the point.
    const std::vector<Binding> calls = bindings;
    Ref<Component> self(owner);
    // An earlier call may destroy the owner, so it is tested before each call: guard() takes the
    // owner by reference. The remaining calls are then dropped.
    for (std::size_t i = 0; i < calls.size() && self; ++i) {
        const Binding& b = calls[i];
        // Names the failing entry by position, as in onClick[1] for the second binding.
        std::string hook = std::string(list) + "[" + std::to_string(i) + "]";
        engine.guard(owner, hook.c_str(), [&] {
            GameObject& obj = *b.target;
            if (b.component == Binding::kGameObject) {
                // A binding built in code has not been through checkBinding, so its operation and
                // argument are tested here as well.
                const int* on = std::get_if<int>(&b.arg);
                if (b.operation != "SetActive" || !on)
                    throw std::runtime_error("GameObject has only SetActive(true/false)");
                obj.setActive(*on != 0);
                return;
            }
            for (const auto& c : obj.components()) {
                // A component about to be destroyed is passed over, so another of the same type on
                // the object can take the call.
                if (c->pendingDestroy()) continue;
                const TypeInfo* type = engine.registry().find(*c);
                if (!type || type->name != b.component) continue;
                const Operation* op = type->operation(b.operation);
                if (!op)
                    throw std::runtime_error(b.component + " has no operation \"" + b.operation +
                                             "\"");
                engine.callOperation(*c, b.operation, adapt(b.arg, op->arg));
                // Leaves this binding's lambda, not callBindings: one matching component gets the
                // call, and the loop goes on to the next binding.
                return;
            }
            throw std::runtime_error("no " + b.component + " on " + obj.path());
        });
    }
}

}  // namespace engine
