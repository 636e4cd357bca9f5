#pragma once

#include <string>
#include <vector>

#include "platform/audio/register_audio_components.h"
#include "platform/core/component_table.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace engine::testing {

// Records the calls that bindings make on it, in order.
class Recorder : public Component {
  public:
    std::vector<std::string> calls;

    static void describe(ComponentTable<Recorder>& t) {
        t.operation("A", &Recorder::a);
        t.operation("B", &Recorder::b);
        t.operation("C", &Recorder::c);
        t.operation("Int", &Recorder::withInt);
        t.operation("Num", &Recorder::withFloat);
        t.operation("Str", &Recorder::withString);
    }
    void a() { calls.push_back("A"); }
    void b() { calls.push_back("B"); }
    void c() { calls.push_back("C"); }
    void withInt(int v) { calls.push_back("Int " + std::to_string(v)); }
    void withFloat(float v) { calls.push_back("Num " + std::to_string(v)); }
    void withString(const std::string& v) { calls.push_back("Str " + v); }
};

// The screen layer over the game's content folder (its font), with the audio components the
// buttons' sounds name and the recorder.
class UiWorld : public test::EngineFixture<test::SceneText, test::UiScreen> {
  protected:
    UiWorld() : EngineFixture(TEST_CONTENT_DIR) {
        registerAudioComponents(registry);
        registry.add<Recorder>("Recorder");
    }
};

}  // namespace engine::testing
