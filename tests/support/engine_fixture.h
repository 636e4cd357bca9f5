#pragma once

// The engine every engine test runs on, and the mixins that add what a test needs:
//     struct Widgets : test::EngineFixture<test::SceneText, test::UiScreen> {
//         Widgets() : EngineFixture(TEST_CONTENT_DIR) {}
//     };
// The fixture makes the host (the log, kept off stderr; saved progress in memory; the component
// registry; the engine). Each mixin is then made in the order listed, adds its facility to the
// host's engine and its helpers to the test, and may check the run once the test is over. The
// scene goes before any mixin does, so destroy hooks still reach every facility.
//
// The mixins here need only the core; the facilities' own are in physics_mixins.h (meshes,
// physics, driving) and screen_mixins.h (the screen layer, rendering, the app, the sound).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "tests/support/engine_host.h"
#include "tests/support/scene_text.h"
#include "tests/support/temp_dir.h"

namespace engine::test {

template <class... Mixins>
class EngineFixture : public ::testing::Test, public EngineHost, public Mixins... {
  protected:
    explicit EngineFixture(std::string contentDir = "")
        : EngineHost(std::move(contentDir)), Mixins(static_cast<EngineHost&>(*this))... {}
    ~EngineFixture() override {
        if (engine) engine->destroyScene();
    }
    void TearDown() override { (check<Mixins>(), ...); }

  private:
    template <class M>
    void check() {
        if constexpr (requires(M & m) { m.checkRun(); }) M::checkRun();
    }
};

// Reading the captured log.
class LogLines {
  public:
    explicit LogLines(EngineHost& host) : m_host(host) {}

    // Lines that are exactly `line`.
    int logged(std::string_view line) const {
        int n = 0;
        for (const auto& l : m_host.log.captured()) n += l == line;
        return n;
    }
    // Lines that hold `part`.
    int logsWith(std::string_view part) const {
        int n = 0;
        for (const auto& l : m_host.log.captured()) n += l.find(part) != std::string::npos;
        return n;
    }
    std::string logText() const {
        std::string all;
        for (const auto& line : m_host.log.captured()) all += line + "\n";
        return all;
    }

  private:
    EngineHost& m_host;
};

// Fails the test when hooks ended on an empty reference or an error, other than the ones it
// expects, and shows the log.
class NoFaults {
  public:
    explicit NoFaults(EngineHost& host) : m_host(host) {}

    void checkRun() const {
        EXPECT_EQ(m_host.engine->faultCount(), expectedFaults)
            << "hooks that ended on an empty reference or an error; the log:\n"
            << LogLines(m_host).logText();
    }

    int expectedFaults = 0;

  private:
    EngineHost& m_host;
};

// Scene files written inline, loaded into the live scene or refused.
class SceneText {
  public:
    explicit SceneText(EngineHost& host) : m_host(host) {}

    // A whole scene file's text; the test fails on a refusal.
    void loadText(const std::string& sceneJson) {
        Status s = replaceScene(*m_host.engine, sceneJson);
        ASSERT_TRUE(s.ok()) << s.error();
    }
    // Only the objects list.
    void load(const std::string& objectsJson) { loadText(sceneOfObjects(objectsJson)); }
    // What the loader says of the objects: its refusal, or "(accepted)".
    std::string refusal(const std::string& objectsJson) const {
        return refusalOf(*m_host.engine, sceneOfObjects(objectsJson));
    }

  private:
    EngineHost& m_host;
};

// The engine alone, with scene text.
using CoreFixture = EngineFixture<SceneText>;

}  // namespace engine::test
