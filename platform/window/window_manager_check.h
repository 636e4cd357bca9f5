#pragma once

struct SDL_Window;

namespace engine {

// Whether something manages the desktop's windows, which is what carries out a request for
// fullscreen. A bare X server (Xvfb, a kiosk) has none: asked for fullscreen, the window keeps
// its size while SDL reports the screen's. True wherever it cannot be told.
bool windowManagerRunning(SDL_Window* window);

}  // namespace engine
