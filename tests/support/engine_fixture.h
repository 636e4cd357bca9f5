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
#include "tests/support/scene_text.h"

namespace engine::test {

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
    std::unique_ptr<Prefs> ownPrefs = makeMemoryPrefs();
    Prefs& prefs = *ownPrefs;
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
        Status s = replaceScene(*engine, json);
        ASSERT_TRUE(s.ok()) << s.error();
    }
};

}  // namespace engine::test
