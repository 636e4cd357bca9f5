#pragma once

#include <string>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine::test {

// Writes every hook it receives to the engine's log as "<object> <hook>", so a test can
// compare the whole sequence of a few frames at once.
class Recorder : public Component {
  public:
    bool withRoutine = false;

    static void describe(ComponentTable<Recorder>& t) {
        t.field("withRoutine", &Recorder::withRoutine);
        t.operation("Mark", &Recorder::mark);
    }

    void mark(const std::string& what) { say("mark " + what); }

    void onCreate() override { say("create"); }
    void onEnable() override { say("enable"); }
    void onStart() override {
        say("start");
        if (withRoutine) start(steps());
    }
    void onPhysicsStep() override { say("physics"); }
    void onUpdate() override { say("update"); }
    void onLateUpdate() override { say("late"); }
    void onTriggerEnter(GameObject& other) override { say("trigger " + other.name()); }
    void onDisable() override { say("disable"); }
    void onDestroy() override { say("destroy"); }

  private:
    void say(const std::string& what) { log().write(gameObject().name() + " " + what); }

    Routine steps() {
        say("routine begin");
        co_await WaitNextFrame{};
        say("routine next frame");
        co_await WaitEndOfFrame{};
        say("routine end of frame");
    }
};

}  // namespace engine::test
