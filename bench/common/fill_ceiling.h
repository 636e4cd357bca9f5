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

}  // namespace bench
