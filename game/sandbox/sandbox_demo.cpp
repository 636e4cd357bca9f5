/*
 * Counts a run once a delay has passed, turns its object each frame, and exposes three operations
 * by name through the component table. The run and bump totals are read from saved preferences and
 * written back.
 */
#include "game/sandbox/sandbox_demo.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/prefs.h"

namespace game {

void SandboxDemo::describe(engine::ComponentTable<SandboxDemo>& t) {
    t.field("delay", &SandboxDemo::delay);
    t.field("spin", &SandboxDemo::spin);
    t.field("marker", &SandboxDemo::marker);
    t.field("runs", &SandboxDemo::runs);
    t.field("bumps", &SandboxDemo::bumps);
    t.operation("bump", &SandboxDemo::bump);
    t.operation("writeEachFrame", &SandboxDemo::writeEachFrame);
    t.operation("quit", &SandboxDemo::quit);
}

void SandboxDemo::onStart() { start(countRun()); }

void SandboxDemo::onUpdate() {
    if (spin != 0.0f)
        transform().rotate(engine::Vec3(0, spin * time().deltaTime, 0), engine::Space::World);
}

engine::Routine SandboxDemo::countRun() {
    co_await engine::WaitSeconds{delay};
    runs = prefs().getInt(kRunsKey) + 1;
    prefs().setInt(kRunsKey, runs);
    log().write("Sandbox run " + std::to_string(runs) + " counted");
    // Shown last, so a visible marker means that the new count has already been handed to the
    // preferences.
    marker->setActive(true);
}

void SandboxDemo::bump(int amount) {
    bumps += amount;
    // The saved total grows across runs while `bumps` starts at 0: with 5 saved, a bump by 2
    // leaves 2 in `bumps` and 7 saved.
    prefs().setInt(kBumpsKey, prefs().getInt(kBumpsKey) + amount);
    log().write("Sandbox bumped by " + std::to_string(amount));
}

engine::Routine SandboxDemo::writeEachFrame(int count) {
    // A count of 0 or less writes nothing and ends without waiting for a frame.
    for (int i = 0; i < count; ++i) {
        prefs().setInt(kWritePrefix + std::to_string(i), i);
        log().write("Sandbox wrote " + std::to_string(i));
        co_await engine::WaitNextFrame{};
    }
}

void SandboxDemo::quit() {
    log().write("Sandbox quits the game");
    engine().requestQuit();
}

}  // namespace game
