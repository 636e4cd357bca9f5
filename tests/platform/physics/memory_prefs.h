/*
 * Keeps typed values by key in one ordered map that lives and dies with the object. A setter
 * replaces whatever its key held, type included; a getter finds a value only if the stored type is
 * the one asked for, with no conversion between int, float and string.
 */
#pragma once

#include <map>
#include <string>

#include "platform/store/prefs.h"

namespace engine::test {

// Saved progress in memory, enough for engines built by the physics and vehicle tests.
class MemoryPrefs : public Prefs {
public:
    std::int32_t getInt(std::string_view key) const override { return getInt(key, 0); }
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
        auto it = m_values.find(std::string(key));
        // The fallback serves a missing key only: after setFloat("a", 2), getInt("a", 7) returns
        // 0, not 7.
        if (it == m_values.end()) return fallback;
        auto* v = std::get_if<std::int32_t>(&it->second);
        return v ? *v : 0;
    }
    float getFloat(std::string_view key) const override {
        auto it = m_values.find(std::string(key));
        // A missing key and a value of another type both become a null pointer here, so both read
        // as 0.
        auto* v = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
        return v ? *v : 0;
    }
    std::string getString(std::string_view key) const override {
        auto it = m_values.find(std::string(key));
        auto* v = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
        return v ? *v : std::string();
    }
    void setInt(std::string_view key, std::int32_t value) override { m_values[std::string(key)] = value; }
    void setFloat(std::string_view key, float value) override { m_values[std::string(key)] = value; }
    void setString(std::string_view key, std::string_view value) override {
        m_values[std::string(key)] = std::string(value);
    }
    std::vector<Entry> entries() const override {
        std::vector<Entry> out;
        // Map order lists the entries by ascending key, whatever order they were set in.
        for (const auto& [k, v] : m_values) out.push_back({k, v});
        return out;
    }

private:
    std::map<std::string, Value> m_values;
};

}  // namespace engine::test
