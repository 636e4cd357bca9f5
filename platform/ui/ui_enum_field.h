#pragma once

// Scene files name the values of the widgets' small enumerations by word ("Center", "lock");
// an unknown word is refused with the list of the known ones.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/field_traits.h"

namespace engine {

template <class E>
struct EnumNames;  // specialised with `static constexpr std::array<std::pair<E, const char*>, N>
                   // kNames`

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::kNames;
};

template <NamedEnum E>
const char* enumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::kNames)
        if (v == value) return name;
    return "?";
}

template <NamedEnum E>
bool enumFromName(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::kNames) {
        if (name == n) {
            out = v;
            return true;
        }
    }
    return false;
}

template <NamedEnum E>
struct FieldTraits<E> {
    static Status read(E& out, const Json& j, ReadContext&, const std::string& path) {
        if (j.is_string() && enumFromName(j.get<std::string>(), out)) return {};
        std::string expected = "one of";
        for (const auto& [v, n] : EnumNames<E>::kNames) expected += std::string(" \"") + n + "\"";
        return fieldError(path, j, expected.c_str());
    }
    static Json write(E v) { return enumName(v); }
};

}  // namespace engine
