#pragma once

#include "tests/support/scene_text.h"

// An engine with the screen layer, fed by calling the input directly, as the window's event
// pump would: fingers go down, move and lift between frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/register_audio_components.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/toast/toast.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/ui_system.h"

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

class UiWorld : public ::testing::Test {
  protected:
    UiWorld() {
        log.setEchoToStderr(false);
        registerUiComponents(registry);
        registerAudioComponents(registry);
        registry.add<Recorder>("Recorder");
    }

    // Replaces the scene with the objects of a scene file's text; the test fails on a refusal.
    void load(const std::string& objectsJson) {
        Status s = test::replaceScene(engine, test::sceneOfObjects(objectsJson));
        ASSERT_TRUE(s.ok()) << s.error();
    }
    std::string refusal(const std::string& objectsJson) {
        return test::refusalOf(engine, test::sceneOfObjects(objectsJson));
    }

    // One frame as the window loop runs it: the frame, then the input's edges are cleared.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine.frame(1.0 / 60);
            input.beginFrame();
        }
    }
    void tap(Vec2 at, int finger = 0) {
        input.pointerDown(finger, at);
        frame();
        input.pointerUp(finger, at);
        frame();
    }

    template <class T>
    T& component(const std::string& path) {
        GameObject* obj = engine.scene().find(path);
        EXPECT_NE(obj, nullptr) << path;
        T* c = obj ? obj->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    GameObject& object(const std::string& path) { return *engine.scene().find(path); }
    Vec2 centreOf(const std::string& path) {
        auto r = ui.screenRectOf(object(path));
        EXPECT_TRUE(r.has_value()) << path << " is not on screen";
        return r ? r->centre() : Vec2(-1, -1);
    }

    Log log;
    std::unique_ptr<Prefs> prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    Engine engine{log, *prefs, registry, TEST_CONTENT_DIR};
    Input input;
    UiSystem ui{engine, input};
    Toast toast{engine};
};

}  // namespace engine::testing
