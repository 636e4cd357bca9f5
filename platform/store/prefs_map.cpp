/*
 * Keeps the values in an ordered map of variants, looked up by string_view without building a
 * string. The getters check the stored type at read time, while holds() lets a store recognise a
 * write that would change nothing.
 */
#include "platform/store/prefs_map.h"

#include <bit>

namespace engine {

namespace {

template <class T>
const T* find(const std::map<std::string, Prefs::Value, std::less<>>& values,
              std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

// Does not go through find(), which returns null both for an absent key and for another type. With
// fallback 7, an absent key gives 7 but a key holding "abc" gives 0.
std::int32_t PrefsMap::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : 0;
}

float PrefsMap::getFloat(std::string_view key) const {
    const auto* value = find<float>(m_values, key);
    return value ? *value : 0.0f;
}

std::string PrefsMap::getString(std::string_view key) const {
    const auto* value = find<std::string>(m_values, key);
    return value ? *value : std::string();
}

bool PrefsMap::holds(std::string_view key, const Prefs::Value& value) const {
    auto it = m_values.find(key);
    if (it == m_values.end() || it->second.index() != value.index()) return false;
    if (const auto* f = std::get_if<float>(&value)) {
        // With == a change from 0.0f to -0.0f would look already held, and SqlitePrefs::write
        // would skip saving it.
        return std::bit_cast<std::uint32_t>(*f) ==
               std::bit_cast<std::uint32_t>(std::get<float>(it->second));
    }
    return it->second == value;
}

void PrefsMap::set(std::string_view key, Prefs::Value value) {
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        it->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
}

std::vector<Prefs::Entry> PrefsMap::entries() const {
    std::vector<Prefs::Entry> out;
    out.reserve(m_values.size());
    for (const auto& [key, value] : m_values) out.push_back({key, value});
    return out;
}

}  // namespace engine
