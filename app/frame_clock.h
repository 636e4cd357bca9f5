#pragma once

namespace game {

// Where the loop gets each frame's length in real time. Headless runs use a fixed step; a
// window run measures the wall clock.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Seconds of real time the coming frame stands for.
    virtual double nextFrame() = 0;
};

// Every frame is exactly 1/60 s of real time, however fast the CPU runs it, so a headless run
// repeats exactly.
class FixedStepClock final : public FrameClock {
  public:
    static constexpr double kStep = 1.0 / 60.0;
    double nextFrame() override { return kStep; }
};

}  // namespace game
