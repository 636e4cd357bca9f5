#pragma once

#include <chrono>
#include <ctime>

#include "platform/render/frame_stats.h"

namespace engine {

// Times stretches of the calling thread in wall time and in the thread's own CPU time: the
// difference is what it spent waiting (for the rasteriser's threads, for the display).
class ThreadStopwatch {
  public:
    ThreadStopwatch() { restart(); }
    void restart() {
        m_wall = std::chrono::steady_clock::now();
        m_cpu = threadCpuSeconds();
    }
    // The stretch since the last restart or lap, and a new one starts.
    ThreadSpan lap() {
        auto wall = std::chrono::steady_clock::now();
        double cpu = threadCpuSeconds();
        ThreadSpan s{std::chrono::duration<double, std::milli>(wall - m_wall).count(),
                     (cpu - m_cpu) * 1e3};
        m_wall = wall;
        m_cpu = cpu;
        return s;
    }

  private:
    // 0 where the platform has no clock for it (the browser): spans then show no CPU time.
    static double threadCpuSeconds() {
        timespec t{};
        if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    std::chrono::steady_clock::time_point m_wall;
    double m_cpu = 0;
};

}  // namespace engine
