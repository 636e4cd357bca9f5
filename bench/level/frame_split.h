#pragma once

#include <chrono>
#include <vector>

namespace bench {

// Where one window turn's wall time went: the frame (events, physics, hooks and the renderer
// issuing its draws) and the present that waits for the software rasteriser to finish, with
// the CPU time the main thread and the whole process got meanwhile. A frame whose main thread
// ran far less than its wall time, while the process got less than its cores could give, was
// kept off the cores by other work on the machine, not slowed by its own.
struct FrameSplit {
    double wallMs = 0, frameMs = 0, presentMs = 0;
    double threadCpuMs = 0, processCpuMs = 0;
    long preemptions = 0;  // the main thread's involuntary context switches
};

class FrameClock {
  public:
    void start();
    void afterFrame();  // the window loop's hook, between the frame and the present
    FrameSplit stop();

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_start, m_afterFrame;
    double m_thread = 0, m_process = 0;
    long m_switches = 0;
};

// The per-field medians of `frames`: what a typical frame of the run looked like.
FrameSplit medianOf(std::vector<FrameSplit> frames);

}  // namespace bench
