#pragma once

namespace engine {

struct WindowEvent;

// What the frame loop needs of a window: its events, presenting, its size and a clock. The
// SDL window is one; tests drive the loop with a scripted one.
class WindowSurface {
  public:
    virtual ~WindowSurface() = default;

    virtual bool pollEvent(WindowEvent& out) = 0;
    // Waits up to `seconds` for an event; false when none came.
    virtual bool waitEvent(WindowEvent& out, double seconds) = 0;
    virtual void sleep(double seconds) = 0;
    // Shows the frame drawn into the back buffer.
    virtual void present() = 0;
    virtual void drawableSize(int& width, int& height) const = 0;
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual bool fullscreen() const = 0;
    // Seconds from an arbitrary start, never going back.
    virtual double now() const = 0;
    // True when present() itself waits for the display (vsync works); otherwise the loop
    // paces frames by sleeping.
    virtual bool presentWaitsForDisplay() const = 0;
    // Frames per second the display shows.
    virtual double refreshRate() const = 0;
};

}  // namespace engine
