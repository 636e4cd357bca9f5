#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/result.h"
#include "platform/store/sqlite_connection.h"

namespace engine {

class Log;

// Folds the write-ahead log back into the database file on a thread of its own, so that no
// write ever pays for a checkpoint. It uses its own connection and only PASSIVE checkpoints,
// which copy what they can without taking the write lock: the writer keeps committing while
// one runs. A write that begins when everything has been copied starts the log over from the
// top, so at a game's pace the log stays near the threshold.
//
// Under back-to-back writes that moment never comes (a pass always ends behind the commits
// made while it ran). Passes are then spaced a threshold's worth of frames apart: running one
// per commit would not catch up either, and would only compete with the writer for the disk.
// So that a burst cannot grow the log without bound (nor fill a nearly full disk), the writer
// cuts it back itself once it passes a cap (shouldCut): right after a pass, when only a short
// tail is left to copy, and never while a pass holds the checkpoint lock. The cut restarts the
// log without shrinking its file, so the writes after it overwrite blocks the file has rather
// than grow it (a sync then has no file size to record).
class WalCheckpointer {
  public:
    // Starts the thread, which checkpoints once straight away (a killed game leaves a log
    // behind) and afterwards when the writer reports a log of `thresholdFrames` or more.
    static Result<std::unique_ptr<WalCheckpointer>> start(const std::string& dbPath,
                                                          int thresholdFrames, Log& log);

    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;
    // Waits for a running pass to finish; the last connection to close does the final one.
    ~WalCheckpointer();

    // Called by the writer after each commit with the log's length in frames. Cheap: at most
    // it wakes the thread.
    void walGrew(int frames);

    // For the benchmark, which checks that slow writes did not overlap a pass.
    int passesStarted() const { return m_passesStarted.load(std::memory_order_relaxed); }
    int cuts() const { return m_cuts.load(std::memory_order_relaxed); }

    // Whether the writer, whose log is `frames` long, should cut it back now with a
    // restarting checkpoint; counts the cut.
    bool shouldCut(int frames);
    bool passRunning() const { return m_passRunning.load(std::memory_order_relaxed); }

  private:
    // A log past this many thresholds is restarted from the top by the writer once the tail
    // left to copy is short; past the second factor, once it is a threshold or less.
    static constexpr int kCapFrameFactor = 4;
    static constexpr int kForcedCutFrameFactor = 6;
    static constexpr int kShortTailFrames = 16;

    WalCheckpointer(SqliteConnection db, int thresholdFrames, Log& log);
    void run();
    void checkpoint();

    SqliteConnection m_db;
    const int m_thresholdFrames;
    Log& m_log;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = true;
    bool m_stopping = false;
    int m_lastErrorLogged = 0;
    // Log length after the writer's latest commit, and when the last pass began and ended.
    std::atomic<int> m_latestFrames{0};
    std::atomic<int> m_framesAtLastPass{0};
    std::atomic<int> m_passesStarted{0};
    std::atomic<int> m_copiedFrames{0};  // by the last pass
    std::atomic<int> m_cuts{0};
    std::atomic<bool> m_passRunning{false};
    std::thread m_thread;  // last: starts once everything it reads is built
};

}  // namespace engine
