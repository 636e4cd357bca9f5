#include "platform/store/prefs_database.h"

#include "platform/store/checked_database.h"

namespace engine {

namespace {

const DatabaseLayout& prefsLayout() {
    // wal_autocheckpoint=0: checkpoints run on a background connection, never inside a write.
    // journal_size_limit: after a long burst of writes the log file is cut back to this size
    // when it restarts, instead of keeping its largest size on disk for good.
    static const DatabaseLayout layout{
        "saved progress",
        kPrefsSchemaVersion,
        {{"prefs", kPrefsTableSql}},
        "PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=4194304;"};
    return layout;
}

}  // namespace

Result<SqliteConnection> openPrefsDatabase(const std::string& dbPath, Log& log) {
    return openCheckedDatabase(dbPath, prefsLayout(), log);
}

}  // namespace engine
