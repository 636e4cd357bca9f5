// The browser build's checkpointer: there are no threads, and its SQLite keeps the database
// locked by the writer (exclusive locking, the log's index in memory, since its file system
// cannot share memory between connections). So the writer folds the log back itself, on the
// main thread, once a commit leaves it a threshold long: a truncating checkpoint of a file in
// memory, over in well under a millisecond. The file reaches IndexedDB as a whole afterwards.
#include "platform/store/wal_checkpointer.h"

namespace engine {

Result<std::unique_ptr<WalCheckpointer>> WalCheckpointer::start(const std::string& /*dbPath*/,
                                                                int thresholdFrames, Log& log) {
    return std::unique_ptr<WalCheckpointer>(
        new WalCheckpointer(SqliteConnection(), thresholdFrames, log));
}

WalCheckpointer::WalCheckpointer(SqliteConnection db, int thresholdFrames, Log& log)
    : m_db(std::move(db)), m_thresholdFrames(thresholdFrames), m_log(log) {}

WalCheckpointer::~WalCheckpointer() = default;

void WalCheckpointer::walGrew(int frames) {
    m_latestFrames.store(frames, std::memory_order_relaxed);
}

bool WalCheckpointer::shouldCut(int frames) {
    if (frames < m_thresholdFrames) return false;
    m_cuts.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void WalCheckpointer::run() {}

void WalCheckpointer::checkpoint() {}

}  // namespace engine
