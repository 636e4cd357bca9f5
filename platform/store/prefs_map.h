#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/prefs.h"

namespace engine {

// The typed values behind every store, kept in memory so that reads never touch the disk.
// Both the on-disk store and the test store answer reads from one of these, which keeps the
// "wrong type reads as zero" rule in one place.
class PrefsMap {
  public:
    // `fallback` answers only for an absent key; a key of another type reads as zero.
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // True when `key` already holds exactly `value`: same type and same value, floats compared
    // bit for bit so that -0 and +0 (or two NaN payloads) count as different.
    bool holds(std::string_view key, const Prefs::Value& value) const;

    void set(std::string_view key, Prefs::Value value);
    const Prefs::Value* valueOf(std::string_view key) const {
        auto it = m_values.find(key);
        return it == m_values.end() ? nullptr : &it->second;
    }
    std::vector<Prefs::Entry> entries() const;
    std::size_t size() const { return m_values.size(); }

  private:
    std::map<std::string, Prefs::Value, std::less<>> m_values;
};

}  // namespace engine
