#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/field_traits.h"
#include "platform/core/ref.h"

namespace engine {

class Component;
class Engine;
class GameObject;

// One call that a widget makes when it fires: operation `operation` of the component of type
// `component` on `target`, through that component's table. In scene files:
//   {"target": "Canvas/Menu", "component": "MainMenu", "operation": "Play"}
//   {"target": "Canvas/Levels", "component": "Levelselection", "operation": "LoadLevel", "arg":
//   "3"}
//   {"target": "Canvas/Dialog", "component": "GameObject", "operation": "SetActive", "arg": false}
// The loader checks that the target exists, carries such a component, that the component has
// the operation and that `arg` fits it (none, an integer, a number or a string).
struct Binding {
    static constexpr const char* kGameObject = "GameObject";

    Ref<GameObject> target;
    std::string component;
    std::string operation;
    OperationArg arg;
};

// Calls the bindings in order. Each call runs guarded: an empty target or a missing
// component ends that call with one log line naming `owner` and `list`, and the next binding
// still runs.
void callBindings(Engine& engine, Component& owner, const char* list,
                  const std::vector<Binding>& bindings);

template <>
struct FieldTraits<Binding> {
    static Status read(Binding& out, const Json& j, ReadContext& ctx, const std::string& path);
    static Json write(const Binding& b);
    static void copy(Binding& dst, const Binding& src, const Remap& remap);
    static void stamp(Binding& b, const char* name) { b.target.setName(name); }
};

}  // namespace engine
