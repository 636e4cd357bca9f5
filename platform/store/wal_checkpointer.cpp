#include "platform/store/wal_checkpointer.h"

#include <sqlite3.h>

#include "platform/core/log.h"

namespace engine {

Result<std::unique_ptr<WalCheckpointer>> WalCheckpointer::start(const std::string& dbPath,
                                                                int thresholdFrames, Log& log) {
    using R = Result<std::unique_ptr<WalCheckpointer>>;
    auto db = SqliteConnection::open(dbPath);
    if (!db) return R::failure("cannot start the saved-progress checkpointer: " + db.error());
    // The checkpoint syncs the log before copying and the database after; FULL is the default,
    // set here so that nobody lowers it by accident.
    if (Status set = db->exec("PRAGMA synchronous=FULL"); !set) {
        return R::failure("cannot start the saved-progress checkpointer: " + set.error());
    }
    return std::unique_ptr<WalCheckpointer>(
        new WalCheckpointer(std::move(*db), thresholdFrames, log));
}

WalCheckpointer::WalCheckpointer(SqliteConnection db, int thresholdFrames, Log& log)
    : m_db(std::move(db)),
      m_thresholdFrames(thresholdFrames),
      m_log(log),
      m_thread([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void WalCheckpointer::walGrew(int frames) {
    m_latestFrames.store(frames, std::memory_order_relaxed);
    if (frames < m_thresholdFrames) return;
    // Within a threshold of the last pass, wait. A log shorter than at the last pass was
    // restarted since, and counts afresh.
    const int lastPass = m_framesAtLastPass.load(std::memory_order_relaxed);
    if (frames >= lastPass && frames < lastPass + m_thresholdFrames) return;
    {
        std::lock_guard lock(m_mutex);
        m_requested = true;
    }
    m_wake.notify_one();
}

bool WalCheckpointer::shouldCut(int frames) {
    if (frames <= kCapFrameFactor * m_thresholdFrames) return false;
    if (m_passRunning.load(std::memory_order_relaxed)) return false;
    // The cut copies what the last pass left, in the writer's own commit: wait for a moment when
    // that is a few frames (right after a pass, with few commits made during it). Far past the
    // cap, a longer tail is taken too, so that a slow disk cannot grow the log for good.
    const int copied = m_copiedFrames.load(std::memory_order_relaxed);
    const int tail =
        frames > kForcedCutFrameFactor * m_thresholdFrames ? m_thresholdFrames : kShortTailFrames;
    if (copied < frames - tail || copied > frames) return false;
    m_cuts.fetch_add(1, std::memory_order_relaxed);
    m_copiedFrames.store(0, std::memory_order_relaxed);
    return true;
}

void WalCheckpointer::run() {
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_requested || m_stopping; });
        if (m_stopping) return;
        m_requested = false;
        lock.unlock();
        checkpoint();
    }
}

void WalCheckpointer::checkpoint() {
    // Marked at the start too, so that the commits made while this pass runs do not ask for
    // another one straight away.
    m_framesAtLastPass.store(m_latestFrames.load(std::memory_order_relaxed),
                             std::memory_order_relaxed);
    m_passesStarted.fetch_add(1, std::memory_order_relaxed);
    m_passRunning.store(true, std::memory_order_relaxed);
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                             &logFrames, &copiedFrames);
    if (rc == SQLITE_OK) m_copiedFrames.store(copiedFrames, std::memory_order_relaxed);
    m_passRunning.store(false, std::memory_order_relaxed);
    // The commits made during the pass were not copied: the next pass is due a threshold
    // after them.
    m_framesAtLastPass.store(m_latestFrames.load(std::memory_order_relaxed),
                             std::memory_order_relaxed);

    // BUSY only means another checkpoint is under way; a later pass catches up. Other
    // failures are logged once per kind, so a full disk does not flood the log.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) return;
    if (rc != m_lastErrorLogged) {
        m_lastErrorLogged = rc;
        m_log.write("saved progress: background checkpoint failed: " + m_db.errorMessage());
    }
}

}  // namespace engine
