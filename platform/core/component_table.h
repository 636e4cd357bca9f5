#pragma once

// The one description of a component class: its reflected fields (what scene files set) and
// its public operations (what buttons, delayed calls and scenario scripts call by name).
// Built from member pointers next to the class, so a misspelled member does not compile.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/record_table.h"
#include "platform/core/routine.h"

namespace engine {

class Component;

// An operation's argument, as a button, a delayed call or a scenario line gives it.
using OperationArg = std::variant<std::monostate, int, float, std::string>;

enum class ArgKind { None, Int, Float, String };

struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OperationArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<Member<Component>> fields;
    std::vector<Operation> operations;

    const Member<Component>* field(std::string_view n) const { return findMember(fields, n); }
    const Operation* operation(std::string_view n) const {
        for (const auto& o : operations)
            if (o.name == n) return &o;
        return nullptr;
    }
};

RoutineRef startOn(Component& c, Routine r);

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else
        static_assert(sizeof(A) == 0, "operations take no argument, or one int, float or string");
}

template <class C>
class ComponentTable {
  public:
    explicit ComponentTable(TypeInfo& info) : m_info(info) {}

    template <class F>
    ComponentTable& field(const char* name, F C::*member) {
        m_info.fields.push_back(makeMember<Component>(name, member));
        return *this;
    }

    template <class R>
    ComponentTable& operation(const char* name, R (C::*fn)()) {
        m_info.operations.push_back({name, ArgKind::None, [fn](Component& c, const OperationArg&) {
                                         invokeOn(static_cast<C&>(c),
                                                  [&](C& self) { return (self.*fn)(); });
                                     }});
        return *this;
    }

    template <class R, class A>
    ComponentTable& operation(const char* name, R (C::*fn)(A)) {
        m_info.operations.push_back(
            {name, argKindOf<A>(), [fn](Component& c, const OperationArg& arg) {
                 using D = std::decay_t<A>;
                 const D* v = std::get_if<D>(&arg);
                 D value = v ? *v : D{};
                 invokeOn(static_cast<C&>(c), [&](C& self) { return (self.*fn)(value); });
             }});
        return *this;
    }

  private:
    // An operation that returns a routine starts it on the component.
    template <class Call>
    static void invokeOn(C& self, Call&& call) {
        if constexpr (std::is_same_v<decltype(call(self)), Routine>) {
            startOn(self, call(self));
        } else {
            call(self);
        }
    }
    TypeInfo& m_info;
};

}  // namespace engine
