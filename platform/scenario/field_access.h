#pragma once

#include <optional>
#include <string>

#include "platform/core/component_table.h"
#include "platform/core/field_traits.h"

namespace engine {

class Component;
class Engine;
class GameObject;

// A field that a script line names as Type.field on one object: a field of one of its
// components' tables, or Transform.position (world), Transform.rotation (world, Euler degrees)
// or Transform.localScale, which every object has. Used at once, within one command.
class FieldAccess {
  public:
    // Fails (with what was missing) when the object has no such component or the type no
    // such field.
    static Result<FieldAccess> find(Engine& engine, GameObject& object,
                                    const std::string& typeDotField);

    const std::string& label() const { return m_label; }
    // The current value as the component table writes it; transform values as [x, y, z].
    Json value() const;
    Status set(const std::string& text);
    // `text` read as this field reads it and written back, so "0.10" and "0.1", "#ff0000" and
    // "1 0 0", or an object path and the reference to it compare equal.
    Result<Json> parse(const std::string& text) const;
    // Numbers within `tolerance`; for Transform.rotation the angle between the two rotations,
    // in degrees. Without a tolerance: 1e-4 (0.001 degrees for rotations).
    bool matches(const Json& expected, std::optional<double> tolerance) const;

  private:
    enum class Kind { Table, Position, Rotation, LocalScale };
    FieldAccess() = default;
    ReadContext::Resolver resolver() const;
    ReadContext::AssetCheck assetCheck() const;

    Engine* m_engine = nullptr;
    GameObject* m_object = nullptr;
    Component* m_component = nullptr;
    const TypeInfo* m_type = nullptr;
    const Member<Component>* m_member = nullptr;
    Kind m_kind = Kind::Table;
    std::string m_label;
};

// The first component on `object` whose table is named `typeName` (not one being destroyed).
Result<Component*> findComponentByName(Engine& engine, GameObject& object,
                                       std::string_view typeName);

}  // namespace engine
