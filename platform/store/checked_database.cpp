#include "platform/store/checked_database.h"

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

Health checkLayout(SqliteConnection& db, const DatabaseLayout& layout) {
    auto version = db.queryText("PRAGMA user_version");
    if (!version) return failedStep(db);
    auto objects = db.prepare("SELECT type, name, sql FROM sqlite_schema");
    if (!objects) return failedStep(db);
    std::size_t count = 0;
    bool ours = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(objects->get())) == SQLITE_ROW) {
        ++count;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(objects->get(), 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(objects->get(), 1));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(objects->get(), 2));
        bool known = false;
        for (const auto& table : layout.tables) {
            known = known || (type && name && sql && std::strcmp(type, "table") == 0 &&
                              table.name == name && table.sql == sql);
        }
        ours = ours && known;
    }
    if (rc != SQLITE_DONE) return failedStep(db);
    if (count == 0 && *version == "0") return {Verdict::Empty, {}};
    if (*version != std::to_string(layout.version)) {
        return {Verdict::Damaged,
                "schema version " + *version + ", expected " + std::to_string(layout.version)};
    }
    if (count != layout.tables.size() || !ours) return {Verdict::Damaged, "unknown table layout"};
    return {Verdict::Sound, {}};
}

Health checkHealth(SqliteConnection& db, const DatabaseLayout& layout) {
    auto check = db.prepare("PRAGMA quick_check");
    if (!check) return failedStep(db);
    const int rc = sqlite3_step(check->get());
    if (rc != SQLITE_ROW) return failedStep(db);
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check->get(), 0));
    if (!first || std::strcmp(first, "ok") != 0) {
        return {Verdict::Damaged, "integrity check: " + oneLine(first ? first : "no answer")};
    }
    return checkLayout(db, layout);
}

Status configure(SqliteConnection& db, const DatabaseLayout& layout) {
    // Nothing should ever hold the write lock but this connection (background checkpoint
    // passes do not take it), so a wait here means something is wrong: wait briefly for a
    // passing lock, then fail the write rather than freeze the game.
    sqlite3_busy_timeout(db.handle(), 250);
    auto mode = db.queryText("PRAGMA journal_mode=WAL");
    if (!mode) return Status::failure("cannot switch to WAL: " + mode.error());
    if (*mode != "wal") return Status::failure("file stayed in journal mode " + *mode);
    // FULL: the WAL is synced on every commit, so a write that returned survives an OS crash.
    const std::string pragmas = "PRAGMA synchronous=FULL; " + layout.pragmas;
    return db.exec(pragmas.c_str());
}

Status createTables(SqliteConnection& db, const DatabaseLayout& layout) {
    std::string sql = "BEGIN IMMEDIATE; ";
    for (const auto& table : layout.tables) sql += table.sql + "; ";
    sql += "PRAGMA user_version=" + std::to_string(layout.version) + "; COMMIT;";
    Status created = db.exec(sql.c_str());
    if (!created) (void)db.exec("ROLLBACK");
    return created;
}

}  // namespace

Result<SqliteConnection> openCheckedDatabase(const std::string& dbPath,
                                             const DatabaseLayout& layout, Log& log) {
    using R = Result<SqliteConnection>;
    const std::string& what = layout.what;
    auto db = SqliteConnection::open(dbPath);
    if (!db) return R::failure("cannot open " + what + ": " + db.error());
    // Closing the last connection normally checkpoints and deletes the -wal and -shm files;
    // a damaged file's companions must be kept as they are, so that waits until it passed.
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Health health = checkHealth(*db, layout);
    if (health.verdict == Verdict::Failed) {
        return R::failure("cannot read " + what + " in " + dbPath + ": " + health.reason);
    }
    if (health.verdict == Verdict::Damaged) {
        db->close();
        auto moved = moveDamagedAside(dbPath);
        if (!moved) {
            return R::failure(what + " in " + dbPath + " is damaged (" + health.reason +
                              ") and could not be moved aside: " + moved.error());
        }
        log.write(what + ": " + dbPath + " was damaged (" + health.reason + "); moved it to " +
                  *moved + " and started fresh");
        db = SqliteConnection::open(dbPath);
        if (!db) return R::failure("cannot open fresh " + what + ": " + db.error());
        health = checkHealth(*db, layout);
        if (health.verdict != Verdict::Empty) {
            return R::failure("fresh " + what + " in " + dbPath +
                              " is not empty: " + health.reason);
        }
    }
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (Status ready = configure(*db, layout); !ready) {
        return R::failure("cannot set up " + what + " in " + dbPath + ": " + ready.error());
    }
    if (health.verdict == Verdict::Empty) {
        if (Status created = createTables(*db, layout); !created) {
            return R::failure("cannot create " + what + " in " + dbPath + ": " + created.error());
        }
    }
    return db;
}

}  // namespace engine
