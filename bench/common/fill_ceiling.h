#pragma once

namespace engine {
class Window;
}

namespace bench {

// The machine's ceiling for a window benchmark: frames per second of one trivial full-screen
// triangle (a constant colour, no depth), drawn and presented like a game frame, in the
// window's current OpenGL context. A frame figure divided by this one, both measured in the
// same run, stays comparable when other work on the machine slows everything down.
double fillCeilingFps(engine::Window& window, int frames = 120);

// The same trivial frame drawn back to back for `seconds`: its worst frame, and how many took
// longer than `slowMs`, show the stalls the machine itself puts into any frame.
struct TrivialFrames {
    int frames = 0, slow = 0;
    double worstMs = 0;
};
TrivialFrames trivialFrames(engine::Window& window, double seconds, double slowMs);

}  // namespace bench
