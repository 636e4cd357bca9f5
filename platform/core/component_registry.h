#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace engine {

// Every component class the scene files may name, with its table. Each facility and the game
// register their classes once at start-up.
class ComponentRegistry {
  public:
    template <class C>
    void add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(C);
        info->make = [] {
            auto c = std::make_unique<C>();
            c->knowOwnHooks(ownFrameHooks<C>());
            return std::unique_ptr<Component>(std::move(c));
        };
        ComponentTable<C> table(*info);
        addEnabledField(*info);
        if constexpr (requires { C::describe(table); }) C::describe(table);
        insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* find(const Component& c) const;

    // A new component of the type, with its handles named after their fields.
    std::unique_ptr<Component> create(const TypeInfo& type) const;
    void copyFields(Component& dst, const Component& src, const Remap& remap) const;
    // Names the handle fields of `c` after themselves (after a load has filled them).
    void stampNames(Component& c) const;

  private:
    static void addEnabledField(TypeInfo& info);
    void insert(std::unique_ptr<TypeInfo> info);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> m_byName;
    std::unordered_map<std::type_index, const TypeInfo*> m_byType;
};

}  // namespace engine
