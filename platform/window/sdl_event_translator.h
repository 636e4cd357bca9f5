#pragma once

// Inside the window facility only: SDL's events in our terms.

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/window/window_event.h"

namespace engine {

class SdlEventTranslator {
  public:
    SdlEventTranslator() = default;
    ~SdlEventTranslator();
    SdlEventTranslator(const SdlEventTranslator&) = delete;
    SdlEventTranslator& operator=(const SdlEventTranslator&) = delete;

    // Window size in SDL's coordinates and the drawable's pixels: mouse positions come in the
    // former, finger positions as fractions, and both go out in drawable pixels.
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // False for events the game does not use.
    bool translate(const SDL_Event& in, WindowEvent& out);

    int fingersDown() const { return static_cast<int>(m_fingers.size()); }

  private:
    int fingerId(SDL_FingerID finger, bool allocate);
    Vec2 mouse(int x, int y) const;

    std::map<SDL_FingerID, int> m_fingers;
    std::vector<SDL_GameController*> m_controllers;
    float m_scaleX = 1, m_scaleY = 1;
    int m_drawableWidth = 1, m_drawableHeight = 1;
};

}  // namespace engine
