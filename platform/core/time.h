#pragma once

#include <cstdint>

namespace engine {

// The clocks of a frame. Game time is real time scaled by `timeScale` (0 while paused).
struct Time {
    double time = 0;               // seconds of game time since start
    double realTime = 0;           // seconds of real time since start
    float deltaTime = 0;           // this frame's game time; the step length inside a physics step
    float unscaledDeltaTime = 0;   // this frame's real time
    float fixedDeltaTime = 0.02f;  // game seconds per physics step
    float timeScale = 1;
    // Set by the platform while something covers the whole game (a full-screen ad): game time
    // stands still without touching `timeScale`, which the game itself reads and restores.
    bool pausedByApp = false;
    float maximumDeltaTime = 0.25f;  // longer real frames are cut to this (a stall, a debugger)
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace engine
