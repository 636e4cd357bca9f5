#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/input/input.h"
#include "platform/scenario/scenario_runner.h"
#include "tests/support/engine_fixture.h"

namespace engine::test {

// A component with a field of each kind a script sets and prints, operations of each argument
// kind, and counters of what the frames did to it.
class Probe : public Component {
  public:
    std::int32_t count = 0;
    float speed = 0;
    std::string label;
    Vec3 offset{0, 0, 0};
    Color tint;
    Ref<GameObject> partner;
    std::int32_t updates = 0;       // per-frame hooks run
    std::int32_t spaceFrames = 0;   // frames in which the Space key was held
    std::int32_t spacePresses = 0;  // frames in which it went down

    static void describe(ComponentTable<Probe>& t) {
        t.field("count", &Probe::count);
        t.field("speed", &Probe::speed);
        t.field("label", &Probe::label);
        t.field("offset", &Probe::offset);
        t.field("tint", &Probe::tint);
        t.field("partner", &Probe::partner);
        t.field("updates", &Probe::updates);
        t.field("spaceFrames", &Probe::spaceFrames);
        t.field("spacePresses", &Probe::spacePresses);
        t.operation("add", &Probe::add);
        t.operation("scale", &Probe::scale);
        t.operation("rename", &Probe::rename);
        t.operation("revealAfter", &Probe::revealAfter);
        t.operation("loadAsync", &Probe::loadAsync);
        t.operation("touchPartner", &Probe::touchPartner);
        t.operation("pause", &Probe::pause);
    }

    void onUpdate() override {
        ++updates;
        if (Input* input = engine().service<Input>()) {
            if (input->keyHeld("Space")) ++spaceFrames;
            if (input->keyPressed("Space")) ++spacePresses;
        }
    }

    void add(int n) { count += n; }
    void scale(float f) { speed *= f; }
    void rename(std::string s) { label = std::move(s); }
    // Shows the partner after `seconds` of game time.
    Routine revealAfter(float seconds) {
        co_await WaitSeconds{seconds};
        partner->setActive(true);
    }
    void loadAsync(const std::string& scene) { engine().scenes().loadAsync(scene); }
    void pause() { engine().time().timeScale = 0; }
    // Ends on an empty reference when the partner is unset.
    void touchPartner() { partner->setActive(true); }
};

// Stands in for the UI's label, which `expect-text` finds by its table name.
class Text : public Component {
  public:
    std::string text;
    static void describe(ComponentTable<Text>& t) { t.field("text", &Text::text); }
};

// Scene "First" holds a player with a probe, a HUD with a label and a hidden pause panel, and
// a goal; "Second" holds one object.
inline constexpr const char* kFirstScene = R"({"objects": [
    {"name": "Player", "tag": "Player", "position": [1, 2, 3],
     "components": [{"type": "Probe", "count": 2, "speed": 1.5, "label": "car", "partner": "HUD/Pause"}]},
    {"name": "HUD", "position": [0, 10, 0], "children": [
        {"name": "Title", "components": [{"type": "Text", "text": "Ready"}]},
        {"name": "Pause", "tag": "Menu", "active": false}]},
    {"name": "Goal", "position": [10, 0, 5]}]})";
inline constexpr const char* kSecondScene = R"({"objects": [{"name": "Other"}]})";

struct ScenarioRun {
    int exitCode = 0;
    std::string message;
    std::string out;  // what the script printed
    int frames = 0;   // frames run until the script ended
};

// The content folder (scenes "First" and "Second") and the input, made before the engine and
// kept until after it.
struct ScenarioHome {
    ScenarioHome() {
        content.write("scenes/build_list.json", R"({"scenes": ["First", "Second"]})");
        content.write("scenes/First.json", kFirstScene);
        content.write("scenes/Second.json", kSecondScene);
    }
    TempDir content;
    Input input;
};

struct ScenarioFixture : ScenarioHome, EngineFixture<> {
    ScenarioCommands commands;

    ScenarioFixture() : EngineFixture(content.path) {
        registry.add<Probe>("Probe");
        registry.add<Text>("Text");
    }

    void write(const std::string& name, const std::string& text) { content.write(name, text); }

    // A fresh engine in scene "First"; with `withInput` the engine has an Input service.
    void start(bool withInput = true) {
        makeEngine();
        m_started = true;
        if (withInput) engine->provide<Input>(&input);
        ASSERT_TRUE(engine->scenes().readBuildList().ok());
        Status s = engine->scenes().loadNow("First");
        ASSERT_TRUE(s.ok()) << s.error();
    }

    // Parses and runs `script` the way the game's loop does: input edges cleared, the script's
    // lines up to their next wait, one frame of 1/60 s, until the script ends.
    ScenarioRun run(const std::string& script) {
        if (!engine || !m_started) start();
        ScenarioRun result;
        auto parsed = parseScenario(script, "t.scn", commands);
        if (!parsed) {
            ADD_FAILURE() << parsed.error();
            return result;
        }
        std::ostringstream out;
        ScenarioRunner runner(*engine, commands, std::move(*parsed), out);
        while (true) {
            if (Input* in = engine->service<Input>()) in->beginFrame();
            if (runner.beforeFrame() != ScenarioRunner::State::Running) break;
            engine->frame(1.0 / 60);
            if (++result.frames > 100000) {
                ADD_FAILURE() << "the script never ended";
                break;
            }
        }
        result.exitCode = runner.exitCode();
        result.message = runner.message();
        result.out = out.str();
        return result;
    }

  private:
    bool m_started = false;
};

}  // namespace engine::test
