#include "platform/store/prefs_database.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/store/move_aside.h"

namespace engine {

namespace {

enum class Verdict {
    Sound,    // our layout, readable
    Empty,    // a new or zero-length file: nothing to check yet
    Damaged,  // not to be trusted: moved aside
    Failed,   // could not be checked (I/O error, out of memory): the caller reports it
};

struct Health {
    Verdict verdict;
    std::string reason;
};

// SQLite messages are one line, but integrity reports start with a header line.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return text;
}

bool isDamageCode(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

Health failedStep(SqliteConnection& db) {
    return {isDamageCode(db.errorCode()) ? Verdict::Damaged : Verdict::Failed,
            oneLine(db.errorMessage())};
}

Health checkLayout(SqliteConnection& db) {
    auto version = db.queryText("PRAGMA user_version");
    if (!version) return failedStep(db);
    auto objects = db.prepare("SELECT type, name, sql FROM sqlite_schema");
    if (!objects) return failedStep(db);
    int count = 0;
    bool ours = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(objects->get())) == SQLITE_ROW) {
        ++count;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(objects->get(), 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(objects->get(), 1));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(objects->get(), 2));
        ours = ours && type && name && sql && std::strcmp(type, "table") == 0 &&
               std::strcmp(name, "prefs") == 0 && std::strcmp(sql, kPrefsTableSql) == 0;
    }
    if (rc != SQLITE_DONE) return failedStep(db);
    if (count == 0 && *version == "0") return {Verdict::Empty, {}};
    if (*version != std::to_string(kPrefsSchemaVersion)) {
        return {Verdict::Damaged,
                "schema version " + *version + ", expected " + std::to_string(kPrefsSchemaVersion)};
    }
    if (count != 1 || !ours) return {Verdict::Damaged, "unknown table layout"};
    return {Verdict::Sound, {}};
}

Health checkHealth(SqliteConnection& db) {
    auto check = db.prepare("PRAGMA quick_check");
    if (!check) return failedStep(db);
    const int rc = sqlite3_step(check->get());
    if (rc != SQLITE_ROW) return failedStep(db);
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check->get(), 0));
    if (!first || std::strcmp(first, "ok") != 0) {
        return {Verdict::Damaged, "integrity check: " + oneLine(first ? first : "no answer")};
    }
    return checkLayout(db);
}

Status configure(SqliteConnection& db) {
    // Nothing should ever hold the write lock but this connection (the checkpointer's passes
    // do not take it), so a wait here means something is wrong: wait briefly for a passing
    // lock, then fail the write rather than freeze the game.
    sqlite3_busy_timeout(db.handle(), 250);
    auto mode = db.queryText("PRAGMA journal_mode=WAL");
    if (!mode) return Status::failure("cannot switch to WAL: " + mode.error());
    if (*mode != "wal") return Status::failure("file stayed in journal mode " + *mode);
    // FULL: the WAL is synced on every commit, so a write that returned survives an OS crash.
    // wal_autocheckpoint=0: checkpoints run on a background connection, never inside a write.
    // journal_size_limit: after a long burst of writes the log file is cut back to this size
    // when it restarts, instead of keeping its largest size on disk for good.
    return db.exec(
        "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0; "
        "PRAGMA journal_size_limit=4194304;");
}

Status createTable(SqliteConnection& db) {
    const std::string sql = std::string("BEGIN IMMEDIATE; ") + kPrefsTableSql +
                            "; PRAGMA user_version=" + std::to_string(kPrefsSchemaVersion) +
                            "; COMMIT;";
    Status created = db.exec(sql.c_str());
    if (!created) (void)db.exec("ROLLBACK");
    return created;
}

}  // namespace

Result<SqliteConnection> openPrefsDatabase(const std::string& dbPath, Log& log) {
    using R = Result<SqliteConnection>;
    auto db = SqliteConnection::open(dbPath);
    if (!db) return R::failure("cannot open saved progress: " + db.error());
    // Closing the last connection normally checkpoints and deletes the -wal and -shm files;
    // a damaged file's companions must be kept as they are, so that waits until it passed.
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Health health = checkHealth(*db);
    if (health.verdict == Verdict::Failed) {
        return R::failure("cannot read saved progress in " + dbPath + ": " + health.reason);
    }
    if (health.verdict == Verdict::Damaged) {
        db->close();
        auto moved = moveDamagedAside(dbPath);
        if (!moved) {
            return R::failure("saved progress in " + dbPath + " is damaged (" + health.reason +
                              ") and could not be moved aside: " + moved.error());
        }
        log.write("saved progress: " + dbPath + " was damaged (" + health.reason +
                  "); moved it to " + *moved + " and started fresh");
        db = SqliteConnection::open(dbPath);
        if (!db) return R::failure("cannot open fresh saved progress: " + db.error());
        health = checkHealth(*db);
        if (health.verdict != Verdict::Empty) {
            return R::failure("fresh saved progress in " + dbPath +
                              " is not empty: " + health.reason);
        }
    }
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (Status ready = configure(*db); !ready) {
        return R::failure("cannot set up saved progress in " + dbPath + ": " + ready.error());
    }
    if (health.verdict == Verdict::Empty) {
        if (Status created = createTable(*db); !created) {
            return R::failure("cannot create saved progress in " + dbPath + ": " + created.error());
        }
    }
    return db;
}

}  // namespace engine
