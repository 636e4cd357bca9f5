/*
 * Pins down the order in which the engine calls component hooks within a frame, and what happens
 * to that order when objects are hidden, shown, destroyed or faulty. Components write a line to
 * the shared log from their hooks, and each test compares the captured lines, or counts of them,
 * with what it expects. Because whole sequences are compared, a hook that runs twice or out of
 * turn fails as surely as a missing one. Tests that set the time scale to 0 do so to keep physics
 * lines out of the sequence.
 */
#include <gtest/gtest.h>

#include "recorder.h"
#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

struct FrameOrder : CoreFixture {
    FrameOrder() { registry.add<Recorder>("Recorder"); }
};

TEST_F(FrameOrder, HooksRunInTheFramesOrder) {
    loadText(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "withRoutine": true}]},
        {"name": "B", "components": [{"type": "Recorder"}]}]})");
    frames(1);  // 1/60 s: no physics step is due yet
    frames(1);  // 2/60 s: one 0.02 s step is due
    // Destroyed between frames, yet A still gets its hooks in the next one. At 3/60 = 0.05 s the
    // physics step of 0.04 s has come due, so that frame has physics lines too.
    engine->scene().destroy(*engine->scene().find("A"));
    frames(1);

    Lines expected = {
        // loading: creation and enable per object, in scene order
        "A create", "A enable", "B create", "B enable",
        // frame 1: start hooks before the first per-frame hooks; the routine runs to its first wait
        "A start", "A routine begin", "B start", "A update", "B update", "A late", "B late",
        // frame 2: physics first, then per-frame, routines, after-update, end-of-frame waits
        "A physics", "B physics", "A update", "B update", "A routine next frame", "A late",
        "B late", "A routine end of frame",
        // frame 3: the destroyed object still runs this frame and goes at its end
        "A physics", "B physics", "A update", "B update", "A late", "B late", "A disable",
        "A destroy"};
    EXPECT_EQ(log.captured(), expected);
}

// The frame walks a component only for the hooks its class has its own version of; these
// classes hide theirs in ways that must still count.
class UpdatesThroughItsBase : public Recorder {};
// Declares no hook itself; what it inherits from its base must count as its own.
class UpdatesInPrivate : public Component {
  private:
    // Private, so it cannot be named from outside the class, but a virtual call through the base
    // still reaches it.
    void onUpdate() override { log().write(gameObject().name() + " private update"); }
};
class LateOnly : public Component {
  public:
    void onLateUpdate() override { log().write(gameObject().name() + " late only"); }
};

TEST_F(FrameOrder, EveryOverriddenHookRunsHoweverItsClassIsBuilt) {
    registry.add<UpdatesInPrivate>("UpdatesInPrivate");
    // Covers the path where the type comes from the registry by name; the objects created below
    // cover the typed and untyped ways of adding from code.
    loadText(R"({"objects": [{"name": "Loaded", "components": [{"type": "UpdatesInPrivate"}]}]})");
    Scene& scene = engine->scene();
    scene.createObject("Inherited").addComponent<UpdatesThroughItsBase>();
    scene.createObject("Private").addComponent<UpdatesInPrivate>();
    // Added without its type: the engine cannot know its hooks, and walks it for all of them.
    scene.createObject("Untyped").addComponent(std::make_unique<LateOnly>());
    scene.createObject("Typed").addComponent<LateOnly>();
    engine->time().timeScale = 0;  // no physics steps
    // Lets creation and start hooks pass, so that the frame captured next holds per-frame hooks
    // only.
    frames(1);
    log.clearCaptured();
    frames(1);
    EXPECT_EQ(log.captured(),
              (Lines{"Loaded private update", "Inherited update", "Private private update",
                     "Inherited late", "Untyped late only", "Typed late only"}));
    // The log cannot show this: an empty update hook on the late-only class would write nothing.
    // The size of the walk list tells whether it is visited needlessly.
    EXPECT_EQ(scene.order(FrameHook::Update).size(), 4u)
        << "Loaded, Inherited, Private and the untyped one; not the typed late-only one";
}

TEST_F(FrameOrder, HiddenObjectsWaitUntilShown) {
    loadText(R"({"objects": [
        {"name": "Parent", "active": false, "children": [
            {"name": "Child", "components": [{"type": "Recorder"}]}]}]})");
    frames(2);
    EXPECT_TRUE(log.captured().empty()) << "a hidden parent keeps its child's components asleep";

    GameObject& parent = *engine->scene().find("Parent");
    parent.setActive(true);
    // Compared before any frame runs, so these two lines must come from the call itself.
    EXPECT_EQ(log.captured(), (Lines{"Child create", "Child enable"}))
        << "showing creates and enables at once";
    log.clearCaptured();

    engine->time().timeScale = 0;  // no physics steps: keeps the sequence short
    frames(1);
    parent.setActive(false);
    // This frame runs while the parent is hidden and must add nothing between the disable and
    // enable lines.
    frames(1);
    parent.setActive(true);
    frames(1);
    EXPECT_EQ(log.captured(), (Lines{"Child start", "Child update", "Child late", "Child disable",
                                     "Child enable", "Child update", "Child late"}))
        << "creation and start happen once; hiding skips the frame's hooks";
}

TEST_F(FrameOrder, ShownDuringAFrameStartsBeforeItsNextUpdate) {
    loadText(
        R"({"objects": [{"name": "Late", "active": false, "components": [{"type": "Recorder"}]}]})");
    engine->time().timeScale = 0;
    // The object is hidden here and logs nothing, so every expected line comes from showing it and
    // the one frame after.
    frames(1);
    engine->scene().find("Late")->setActive(true);
    frames(1);
    EXPECT_EQ(log.captured(),
              (Lines{"Late create", "Late enable", "Late start", "Late update", "Late late"}));
}

TEST_F(FrameOrder, PhysicsStepsFollowGameTime) {
    struct Case {
        const char* name;
        float timeScale;
        int frames;
        int steps;
    };
    // Steps are frames / 60 x scale / 0.02. For the last case, 120 / 60 x 0.5 is 1 s of game time,
    // which again gives 50.
    const Case cases[] = {
        {"one second at 60 frames per second is 50 steps", 1.0f, 60, 50},
        {"paused: no steps at all", 0.0f, 60, 0},
        {"half speed: half the steps", 0.5f, 120, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case, so that no objects or leftover game time carry over into the next
        // count.
        makeEngine();
        loadText(R"({"objects": [{"name": "P", "components": [{"type": "Recorder"}]}]})");
        engine->time().timeScale = c.timeScale;
        log.clearCaptured();
        frames(c.frames);
        auto lines = log.captured();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "P physics"), c.steps);
    }
}

// A component whose hooks use a reference the scene left empty, or fail otherwise.
class Faulty : public Component {
  public:
    // Left out of the scene text on purpose: using it is the fault under test.
    Ref<GameObject> target;
    std::string mode = "empty";
    static void describe(ComponentTable<Faulty>& t) {
        // The name given here is the one the fault message reports for the empty reference, just
        // as the operation's name below appears in its message.
        t.field("target", &Faulty::target);
        t.field("mode", &Faulty::mode);
        t.operation("Poke", &Faulty::poke);
    }
    void onUpdate() override { fail("update"); }
    void onStart() override { start(routine()); }
    void poke() { fail("poke"); }

  private:
    // Fails in the way the mode asks for. With the target empty, using it must end the hook at
    // that line, and the line written after it would show up in the log if it did not.
    void fail(const std::string& where) {
        if (mode == "throw") throw std::runtime_error("broken " + where);
        target->setActive(false);
        log().write("not reached");
    }
    Routine routine() {
        // Puts the fault in a later resume of the routine instead of inside the start hook that
        // launched it, so it is reported under the routine's name.
        co_await WaitNextFrame{};
        fail("routine");
    }
};

TEST_F(FrameOrder, AFaultEndsOnlyItsHook) {
    registry.add<Faulty>("Faulty");
    struct Case {
        const char* name;
        const char* mode;
        const char* updateLine;
        const char* routineLine;
        const char* callLine;
    };
    const Case cases[] = {
        {"an empty reference names the field", "empty",
         "Faulty.onUpdate on F: empty reference target",
         "Faulty.routine on F: empty reference target", "Faulty.Poke on F: empty reference target"},
        {"any other error is logged the same way", "throw",
         "Faulty.onUpdate on F: error: broken update", "Faulty.routine on F: error: broken routine",
         "Faulty.Poke on F: error: broken poke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine();
        loadText(std::string(R"({"objects": [
            {"name": "F", "components": [{"type": "Faulty", "mode": ")") +
                 c.mode + R"("}]},
            {"name": "R", "components": [{"type": "Recorder"}]}]})");
        // F comes first and R second, so R's lines prove that the frame goes on after F's fault.
        engine->time().timeScale = 0;
        log.clearCaptured();
        // The update fault appears in both frames: a failing hook is called again next time. The
        // routine starts in the first frame and fails in the second, between R's update and late
        // lines.
        frames(2);
        engine->callOperation(*engine->scene().find("F")->components()[0], "Poke", {});
        EXPECT_EQ(log.captured(),
                  (Lines{"R start", c.updateLine, "R update", "R late", c.updateLine, "R update",
                         c.routineLine, "R late", c.callLine}));
        // Two updates, one routine and one operation call.
        EXPECT_EQ(engine->faultCount(), 4);
    }
}

}  // namespace
}  // namespace engine::test
