#include <cmath>

#include "platform/store/prefs.h"
#include "platform/store/prefs_map.h"

namespace engine {

namespace {

// Same read and write rules as the saved store, minus the disk.
class MemoryPrefs final : public Prefs {
  public:
    std::int32_t getInt(std::string_view key) const override { return m_map.getInt(key, 0); }
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
        return m_map.getInt(key, fallback);
    }
    float getFloat(std::string_view key) const override { return m_map.getFloat(key); }
    std::string getString(std::string_view key) const override { return m_map.getString(key); }

    void setInt(std::string_view key, std::int32_t value) override { m_map.set(key, value); }
    void setFloat(std::string_view key, float value) override {
        // The saved store cannot keep NaN, so the test store refuses it too.
        if (std::isnan(value)) return;
        m_map.set(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        m_map.set(key, std::string(value));
    }

    std::vector<Entry> entries() const override { return m_map.entries(); }

  private:
    PrefsMap m_map;
};

}  // namespace

std::unique_ptr<Prefs> makeMemoryPrefs() { return std::make_unique<MemoryPrefs>(); }

}  // namespace engine
