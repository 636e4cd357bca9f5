/*
 * Checks on which frame waiting routines resume, in what order, and what ends them. Each test
 * steps the engine to a known frame, starts routines on one Waiter, runs more frames and compares
 * the captured log with lines of a label and a frame number. The expected numbers rest on a step
 * of 1/60 s per frame: a 0.5 s wait begun on frame 1 takes 30 frames and ends on frame 31.
 */
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

// Starts routines on request and writes "<label> <frame>" when each step resumes.
class Waiter : public Component {
  public:
    Routine gameWait(std::string label, double seconds) {
        co_await WaitSeconds{seconds};
        note(label);
    }
    Routine realWait(std::string label, double seconds) {
        co_await WaitRealSeconds{seconds};
        note(label);
    }
    // The parent starts the child itself and waits on what start returns, so "resumes" is logged
    // only after the child's own line.
    Routine chain(std::string label) {
        note(label + " begins");
        co_await start(gameWait(label + " child", 0.5));
        note(label + " resumes");
    }
    Routine forever(std::shared_ptr<int> alive) {
        // `alive` is held by the frame: its count shows whether the frame was freed.
        for (;;) {
            co_await WaitNextFrame{};
            ++*alive;
        }
    }
    Routine stopsAll() {
        co_await WaitNextFrame{};
        stopAllRoutines();
        note("after stopping");  // runs: the routine ends at its next wait
        co_await WaitNextFrame{};
        note("never");
    }
    void ping() { note("ping"); }
    void note(const std::string& label) {
        log().write(label + " " + std::to_string(time().frameCount));
    }

    static void describe(ComponentTable<Waiter>& t) { t.operation("ping", &Waiter::ping); }
};

struct Routines : CoreFixture {
    Waiter* waiter = nullptr;
    Routines() {
        registry.add<Waiter>("Waiter");
        waiter = &engine->scene().createObject("W").addComponent<Waiter>();
    }
};

TEST_F(Routines, WaitsInGameAndRealTimeUnderTimeScale) {
    struct Case {
        const char* name;
        float timeScale;
        bool real;
        int framesToResume;  // 0: never, within 200 frames
    };
    // A 1 s wait ends on the first frame at or past one second after it began.
    const Case cases[] = {
        {"game seconds run at full speed", 1.0f, false, 60},
        {"game seconds stand still while paused", 0.0f, false, 0},
        {"game seconds run at half speed", 0.5f, false, 120},
        {"real seconds ignore a pause", 0.0f, true, 60},
        {"real seconds ignore the scale", 0.5f, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clearCaptured();
        engine->time().timeScale = c.timeScale;
        frames(1);
        auto begun = engine->time().frameCount;
        waiter->start(c.real ? waiter->realWait("w", 1.0) : waiter->gameWait("w", 1.0));
        frames(200);
        std::vector<std::string> expected;
        // At half speed a frame adds 1/120 s of game time, so a 1 s wait takes 120 frames and the
        // line reads begun + 120. With 0 the list stays empty.
        if (c.framesToResume) expected.push_back("w " + std::to_string(begun + c.framesToResume));
        EXPECT_EQ(log.captured(), expected);
        // A paused game wait is still pending after 200 frames; left alone it could resume in a
        // later case and add a line there.
        waiter->stopAllRoutines();
    }
}

TEST_F(Routines, ARoutineCanWaitForAnother) {
    frames(1);
    waiter->start(waiter->chain("p"));
    frames(40);
    // The child's 0.5 s ends on frame 31; its parent goes on in the same frame.
    EXPECT_EQ(log.captured(),
              (std::vector<std::string>{"p begins 1", "p child 31", "p resumes 31"}));
}

TEST_F(Routines, DueRoutinesResumeInStartOrder) {
    frames(1);
    waiter->start(waiter->gameWait("first", 0.5));
    waiter->start(waiter->realWait("second", 0.5));
    waiter->start(waiter->gameWait("third", 0.49));  // due earlier, yet on the same frame
    frames(40);
    EXPECT_EQ(log.captured(), (std::vector<std::string>{"first 31", "second 31", "third 31"}));
}

TEST_F(Routines, RoutinesEndWithTheirObject) {
    auto alive = std::make_shared<int>(0);
    frames(1);
    waiter->start(waiter->forever(alive));
    waiter->start(waiter->gameWait("late", 0.2));
    // This reaches frame 4. The 0.2 s wait would end on frame 13, well inside the 30 frames run
    // after the destroy.
    frames(3);
    EXPECT_EQ(alive.use_count(), 2) << "the waiting routine holds its frame";
    // From here on waiter points to a destroyed component, so nothing below uses it.
    engine->scene().destroy(waiter->gameObject());
    frames(30);
    EXPECT_EQ(alive.use_count(), 1) << "destroying the object freed the routine's frame";
    EXPECT_TRUE(log.captured().empty()) << "no routine of a destroyed object resumes";
    EXPECT_EQ(engine->scheduler().waitingCount(), 0u);
}

TEST_F(Routines, StoppingFromInsideARoutineEndsItAtItsNextWait) {
    frames(1);
    waiter->start(waiter->stopsAll());
    // Due on frame 31 if it survived; the stop on frame 2 ends it too, since both routines belong
    // to the same component.
    waiter->start(waiter->gameWait("other", 0.5));
    frames(60);
    EXPECT_EQ(log.captured(), (std::vector<std::string>{"after stopping 2"}));
}

TEST_F(Routines, DelayedCallByName) {
    frames(1);
    waiter->invoke("ping", 0.5f);
    // The message about pong comes after ping's line: the name is looked up when the delay ends,
    // not when invoke is called.
    waiter->invoke("pong", 0.5f);
    frames(40);
    EXPECT_EQ(log.captured(),
              (std::vector<std::string>{"ping 31", "Waiter: no operation \"pong\" to call"}));
}

}  // namespace
}  // namespace engine::test
