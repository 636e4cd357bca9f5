#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"

namespace engine::test {

// Saved progress kept in a map: the core's tests need a store but not a disk.
class MapPrefs : public Prefs {
public:
    std::int32_t getInt(std::string_view k) const override { return getInt(k, 0); }
    std::int32_t getInt(std::string_view k, std::int32_t d) const override {
        auto it = m_values.find(std::string(k));
        if (it == m_values.end()) return d;
        auto* v = std::get_if<std::int32_t>(&it->second);
        return v ? *v : 0;
    }
    float getFloat(std::string_view k) const override {
        auto it = m_values.find(std::string(k));
        auto* v = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
        return v ? *v : 0.0f;
    }
    std::string getString(std::string_view k) const override {
        auto it = m_values.find(std::string(k));
        auto* v = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
        return v ? *v : std::string();
    }
    void setInt(std::string_view k, std::int32_t v) override { m_values[std::string(k)] = v; }
    void setFloat(std::string_view k, float v) override { m_values[std::string(k)] = v; }
    void setString(std::string_view k, std::string_view v) override { m_values[std::string(k)] = std::string(v); }
    std::vector<Entry> entries() const override {
        std::vector<Entry> out;
        for (auto& [k, v] : m_values) out.push_back({k, v});
        return out;
    }

private:
    std::map<std::string, Value> m_values;
};

// A fresh folder under /tmp, removed with everything in it.
struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/core-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// An engine over an empty content folder, with the log kept off stderr.
struct CoreFixture : ::testing::Test {
    Log log;
    MapPrefs prefs;
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;

    CoreFixture() { log.setEchoToStderr(false); }

    // Registers types first, then calls this.
    Engine& makeEngine(std::string contentDir = "") {
        engine = std::make_unique<Engine>(log, prefs, registry, std::move(contentDir));
        return *engine;
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }

    // Loads a scene from JSON text straight into the live scene.
    void loadText(const std::string& json) {
        auto content = loadSceneText(json, "test.json", registry, engine->assets());
        ASSERT_TRUE(content.ok()) << content.error();
        engine->scene().replace(std::move(content->roots), "test", 0);
    }
};

}  // namespace engine::test
