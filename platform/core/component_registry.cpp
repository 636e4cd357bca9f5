/*
 * Keeps one table per component class, owned by the name map and pointed to by the type map.
 * Creating, copying and naming all walk that table's field list. Components made here keep a plain
 * pointer to their table, so the registry must outlive their use of it.
 */
#include "platform/core/component_registry.h"

#include <cassert>

#include "platform/core/component.h"

namespace engine {

// Gives every class an "enabled" field. Reading and copying go through setEnabled(), so a
// component already in a scene reports the change; there is no handle to name, so stamp does
// nothing.
void ComponentRegistry::addEnabledField(TypeInfo& info) {
    Member<Component> m;
    m.name = "enabled";
    m.read = [](Component& c, const Json& j, ReadContext&, const std::string& path) -> Status {
        if (!j.is_boolean()) return fieldError(path, j, "true or false");
        c.setEnabled(j.get<bool>());
        return {};
    };
    m.write = [](const Component& c) { return Json(c.enabled()); };
    m.copy = [](Component& d, const Component& s, const Remap&) { d.setEnabled(s.enabled()); };
    m.stamp = [](Component&) {};
    info.fields.push_back(std::move(m));
}

void ComponentRegistry::insert(std::unique_ptr<TypeInfo> info) {
    assert(!m_byName.contains(info->name) && "component type registered twice");
    m_byType[info->type] = info.get();
    // The key is copied out first because `info` is given away in the same call.
    std::string key = info->name;
    m_byName.emplace(std::move(key), std::move(info));
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::find(const Component& c) const {
    // Components not made by create() may carry no table pointer; typeid then gives their actual
    // class, not Component.
    if (c.typeInfo()) return c.typeInfo();
    return find(std::type_index(typeid(c)));
}

std::unique_ptr<Component> ComponentRegistry::create(const TypeInfo& type) const {
    auto c = type.make();
    c->m_type = &type;
    stampNames(*c);
    return c;
}

// The field list is that of `src`, so `dst` must be of the same class. For an unregistered class
// nothing is copied.
void ComponentRegistry::copyFields(Component& dst, const Component& src, const Remap& remap) const {
    const TypeInfo* type = find(src);
    if (!type) return;
    for (const auto& f : type->fields) f.copy(dst, src, remap);
    stampNames(dst);
}

void ComponentRegistry::stampNames(Component& c) const {
    const TypeInfo* type = find(c);
    if (!type) return;
    for (const auto& f : type->fields) f.stamp(c);
}

}  // namespace engine
