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

#include "platform/core/field_traits.h"
#include "platform/core/routine.h"

namespace engine {

class Component;

template <class Owner>
struct Member {
    std::string name;
    std::function<Status(Owner&, const Json&, ReadContext&, const std::string& path)> read;
    std::function<Json(const Owner&)> write;
    std::function<void(Owner& dst, const Owner& src, const Remap&)> copy;
    std::function<void(Owner&)> stamp;
};

template <class Base, class Owner, class F>
Member<Base> makeMember(const char* name, F Owner::*m) {
    Member<Base> out;
    out.name = name;
    out.read = [m](Base& o, const Json& j, ReadContext& ctx, const std::string& path) {
        return FieldTraits<F>::read(static_cast<Owner&>(o).*m, j, ctx, path);
    };
    out.write = [m](const Base& o) {
        return FieldTraits<F>::write(static_cast<const Owner&>(o).*m);
    };
    out.copy = [m](Base& d, const Base& s, const Remap& r) {
        copyField(static_cast<Owner&>(d).*m, static_cast<const Owner&>(s).*m, r);
    };
    out.stamp = [m, name](Base& o) { stampField(static_cast<Owner&>(o).*m, name); };
    return out;
}

template <class Owner>
const Member<Owner>* findMember(const std::vector<Member<Owner>>& members, std::string_view name) {
    for (const auto& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

// Nested records in scene files (a level's record with its checkpoints, for instance).
template <class R>
class RecordTable {
  public:
    template <class F>
    RecordTable& field(const char* name, F R::*member) {
        m_members.push_back(makeMember<R>(name, member));
        return *this;
    }
    const std::vector<Member<R>>& members() const { return m_members; }

  private:
    std::vector<Member<R>> m_members;
};

template <class R>
const RecordTable<R>& recordTable() {
    static const RecordTable<R> table = [] {
        RecordTable<R> t;
        R::describe(t);
        return t;
    }();
    return table;
}

template <class R>
concept Record = requires(RecordTable<R>& t) {
    R::describe(t);
};

template <Record R>
struct FieldTraits<R> {
    static Status read(R& out, const Json& j, ReadContext& ctx, const std::string& path) {
        if (!j.is_object()) return fieldError(path, j, "an object of fields");
        const auto& members = recordTable<R>().members();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Member<R>* m = findMember(members, it.key());
            if (!m) return Status::failure(path + "." + it.key() + ": unknown field");
            Status s = m->read(out, it.value(), ctx, path + "." + it.key());
            if (!s) return s;
        }
        return {};
    }
    static Json write(const R& r) {
        Json o = Json::object();
        for (const auto& m : recordTable<R>().members()) o[m.name] = m.write(r);
        return o;
    }
    static void copy(R& dst, const R& src, const Remap& remap) {
        for (const auto& m : recordTable<R>().members()) m.copy(dst, src, remap);
    }
    static void stamp(R& r, const char*) {
        for (const auto& m : recordTable<R>().members()) m.stamp(r);
    }
};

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
