/*
 * Measures one window turn by subtracting readings taken at its start from those at its end, and
 * reduces many turns to per-field medians.
 */
#include "bench/level/frame_split.h"

#include <sys/resource.h>

#include <algorithm>
#include <ctime>

namespace bench {

namespace {

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Counts for the calling thread only, so start() and stop() must run on the same thread.
long threadSwitches() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nivcsw;
}

double msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

void FrameClock::start() {
    m_thread = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    m_process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    m_switches = threadSwitches();
    // Sharing one instant means a turn without afterFrame() reports 0 ms of frame and all its wall
    // time as present.
    m_start = m_afterFrame = Clock::now();
}

void FrameClock::afterFrame() { m_afterFrame = Clock::now(); }

FrameSplit FrameClock::stop() {
    // Read first, as start() reads it last, so the slower counter calls stay out of the wall time.
    auto end = Clock::now();
    FrameSplit s;
    s.wallMs = msBetween(m_start, end);
    s.frameMs = msBetween(m_start, m_afterFrame);
    s.presentMs = msBetween(m_afterFrame, end);
    s.threadCpuMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - m_thread;
    s.processCpuMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - m_process;
    s.preemptions = threadSwitches() - m_switches;
    return s;
}

FrameSplit medianOf(std::vector<FrameSplit> frames) {
    FrameSplit m;
    if (frames.empty()) return m;
    auto median = [&](auto field) {
        // Reordering whole structs is harmless to later fields; with four frames index 2 gives the
        // upper middle value.
        std::nth_element(
            frames.begin(), frames.begin() + frames.size() / 2, frames.end(),
            [&](const FrameSplit& a, const FrameSplit& b) { return a.*field < b.*field; });
        return frames[frames.size() / 2].*field;
    };
    m.wallMs = median(&FrameSplit::wallMs);
    m.frameMs = median(&FrameSplit::frameMs);
    m.presentMs = median(&FrameSplit::presentMs);
    m.threadCpuMs = median(&FrameSplit::threadCpuMs);
    m.processCpuMs = median(&FrameSplit::processCpuMs);
    m.preemptions = median(&FrameSplit::preemptions);
    return m;
}

}  // namespace bench
