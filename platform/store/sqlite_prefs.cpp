#include "platform/store/sqlite_prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/lasting_storage.h"
#include "platform/core/log.h"
#include "platform/store/data_directory.h"
#include "platform/store/prefs_database.h"

namespace engine {

namespace {

// About 1 MiB of log at 4 KiB pages: large enough that checkpoints are rare, small enough
// that one takes a few milliseconds on the background thread.
constexpr int kCheckpointFrames = 256;

#ifdef __EMSCRIPTEN__
// The browser saves its files whole: a log cut to nothing is nothing to save.
constexpr int kCutMode = SQLITE_CHECKPOINT_TRUNCATE;
#else
// The log starts over in the file it has: the writes after a cut overwrite its blocks instead
// of growing the file, and journal_size_limit still trims a file grown past its limit.
constexpr int kCutMode = SQLITE_CHECKPOINT_RESTART;
#endif

// Keys are arbitrary bytes; a log line must stay one readable line.
std::string printable(std::string_view key) {
    std::string out;
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return "\"" + out + "\"";
}

// Text read as raw bytes, so that keys and strings with NUL bytes come back whole.
std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return std::string(bytes ? bytes : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
const char* textOf(std::string_view text) { return text.data() ? text.data() : ""; }

}  // namespace

Result<std::unique_ptr<Prefs>> Prefs::open(const std::string& dataDir, Log& log) {
    return SqlitePrefs::open(dataDir, log);
}

Result<std::unique_ptr<Prefs>> SqlitePrefs::open(const std::string& dataDir, Log& log) {
    using R = Result<std::unique_ptr<Prefs>>;
    if (Status made = makeDurableDirectory(dataDir); !made) return R::failure(made.error());
    auto lock = DirectoryLock::acquire(dataDir);
    if (!lock) return R::failure(lock.error());

    const std::string dbPath = dataDir + "/" + kPrefsFileName;
    auto db = openPrefsDatabase(dbPath, log);
    if (!db) return R::failure(db.error());

    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(log, std::move(*lock), dbPath));
    if (Status attached = prefs->attach(std::move(*db)); !attached)
        return R::failure(attached.error());
    if (Status loaded = prefs->load(); !loaded) {
        return R::failure("cannot read saved progress in " + dbPath + ": " + loaded.error());
    }
    if (prefs->m_readOnly) prefs->troubleStarts(dbPath + " can only be read");
    return R(std::move(prefs));
}

SqlitePrefs::SqlitePrefs(Log& log, DirectoryLock lock, std::string dbPath)
    : m_log(log), m_lock(std::move(lock)), m_dbPath(std::move(dbPath)) {}

SqlitePrefs::~SqlitePrefs() {
    // The close-time checkpoint must not report to a checkpointer that is already gone.
    if (m_db.handle()) sqlite3_wal_hook(m_db.handle(), nullptr, nullptr);
}

Status SqlitePrefs::load() { return readRows(m_map); }

std::vector<Prefs::Entry> SqlitePrefs::storedEntries() const {
    PrefsMap stored;
    if (Status read = readRows(stored); !read) {
        m_log.write("saved progress: cannot read back what is stored: " + read.error());
        return {};
    }
    return stored.entries();
}

Status SqlitePrefs::readRows(PrefsMap& into) const {
    if (!m_db.handle()) return Status::failure(m_dbPath + " could not be opened again");
    auto rows = m_db.prepare("SELECT key, value FROM prefs");
    if (!rows) return Status::failure(rows.error());
    sqlite3_stmt* stmt = rows->get();
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string key = columnBytes(stmt, 0);
        std::string problem;
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
                if (value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max()) {
                    into.set(key, static_cast<std::int32_t>(value));
                } else {
                    problem = "integer " + std::to_string(value) + " does not fit 32 bits";
                }
                break;
            }
            case SQLITE_FLOAT:
                // Floats were widened to double on the way in, so narrowing is exact.
                into.set(key, static_cast<float>(sqlite3_column_double(stmt, 1)));
                break;
            case SQLITE_TEXT:
                into.set(key, columnBytes(stmt, 1));
                break;
            default:
                problem = "value is neither number nor text";
                break;
        }
        // Not something this game wrote; keep the other keys rather than throw the whole
        // file away over one.
        if (!problem.empty())
            m_log.write("saved progress: skipped " + printable(key) + ": " + problem);
    }
    if (rc != SQLITE_DONE) return Status::failure(m_db.errorMessage());
    return {};
}

Status SqlitePrefs::attach(SqliteConnection db) {
    auto upsert = db.prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!upsert)
        return Status::failure("cannot set up saved progress in " + m_dbPath + ": " +
                               upsert.error());
    auto checkpointer = WalCheckpointer::start(m_dbPath, kCheckpointFrames, m_log);
    if (!checkpointer) return Status::failure(checkpointer.error());
    if (m_db.handle()) sqlite3_wal_hook(m_db.handle(), nullptr, nullptr);
    // Replaced in the order of the destructor: the checkpointer's connection closes first,
    // then the writer's statement, then the writer's connection.
    m_checkpointer = std::move(*checkpointer);
    m_upsert = std::move(*upsert);
    m_db = std::move(db);
    // Installing the hook replaces SQLite's own autocheckpoint hook, which the connection has
    // switched off already; this one only hands the log length to the checkpointer.
    sqlite3_wal_hook(m_db.handle(), &SqlitePrefs::onWalCommit, this);
    m_readOnly = sqlite3_db_readonly(m_db.handle(), "main") == 1;
    return {};
}

void SqlitePrefs::reconnect() {
    // SQLite shares one shared-memory index per file among the connections of a process, so
    // a fresh connection finds the cause gone only once the old ones have closed. After a
    // reopening that failed there is no connection left to close.
    if (m_db.handle()) sqlite3_wal_hook(m_db.handle(), nullptr, nullptr);
    m_checkpointer.reset();
    m_upsert = SqliteStatement();
    m_db.close();
    auto db = openPrefsDatabase(m_dbPath, m_log);
    // Without a connection every write fails as read-only, and the next retry opens again.
    if (!db || !attach(std::move(*db))) {
        m_readOnly = true;
        return;
    }
    // The file opened may not be the one left (a damaged file is moved aside and a fresh one
    // started): whatever the game holds that it lacks is written too.
    PrefsMap stored;
    if (!readRows(stored)) return;
    for (const Entry& e : m_map.entries())
        if (!stored.holds(e.key, e.value)) m_unsaved.insert(e.key);
}

int SqlitePrefs::onWalCommit(void* self, sqlite3* db, const char* /*name*/, int frames) {
    WalCheckpointer& checkpointer = *static_cast<SqlitePrefs*>(self)->m_checkpointer;
    checkpointer.walGrew(frames);
    // A checkpoint from inside the hook is what SQLite's own autocheckpoint does; a busy
    // answer leaves the log as it was for the next try.
    if (checkpointer.shouldCut(frames))
        sqlite3_wal_checkpoint_v2(db, nullptr, kCutMode, nullptr, nullptr);
    return SQLITE_OK;
}

void SqlitePrefs::setFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL; no race time or setting is NaN unless something upstream
    // broke, so the old value stays and the log says so.
    if (std::isnan(value)) {
        m_log.write("saved progress: ignored NaN written to " + printable(key));
        return;
    }
    write(key, value);
}

void SqlitePrefs::write(std::string_view key, Value value) {
    const auto unsaved = m_unsaved.find(key);
    if (m_map.holds(key, value) && unsaved == m_unsaved.end()) return;
    m_map.set(key, std::move(value));
    if (unsaved == m_unsaved.end()) m_unsaved.emplace(key);
    // The game keeps running on the value it just set; the player loses it only if the disk
    // stays broken until they quit. Earlier failed writes go along with this one.
    saveUnsaved();
}

void SqlitePrefs::retryUnsaved() {
    // A connection that met a read-only file (its permission, its file system, a folder where
    // SQLite keeps its shared-memory index) stays read-only while it is open: once the cause
    // has gone, only a fresh one can write. Opened here, at a scene load or the end, and not
    // at every write, since opening checks the file's integrity.
    if (m_readOnly && !m_unsaved.empty()) reconnect();
    saveUnsaved();
}

void SqlitePrefs::saveUnsaved() {
    if (m_unsaved.empty()) return;
    std::string error;
    bool wrote = false;
    for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
        const Value* value = m_map.valueOf(*it);
        Status saved = value ? commit(*it, *value) : Status();
        if (saved) {
            wrote = true;
            it = m_unsaved.erase(it);
        } else {
            if (error.empty()) error = printable(*it) + ": " + saved.error();
            ++it;
        }
    }
    if (!error.empty()) {
        if (m_troubleReason.empty()) troubleStarts("could not save " + error);
        return;
    }
    persistSavedFiles();
    // Only a write that reached the disk ends a spell: with nothing pending, a store that
    // opened read-only has not shown that it can write.
    if (m_troubleReason.empty() || !wrote) return;
    m_log.write("saved progress: saving works again; every pending write is on disk");
    m_troubleReason.clear();
}

void SqlitePrefs::troubleStarts(const std::string& reason) {
    m_troubleReason = reason;
    m_log.write("saved progress: progress cannot be saved (" + reason +
                "); writes are kept and tried again");
    if (m_trouble) m_trouble(reason);
}

void SqlitePrefs::setTroubleListener(const TroubleListener& listener) {
    m_trouble = listener;
    // A store that opened read-only said so before anyone listened.
    if (m_trouble && !m_troubleReason.empty()) m_trouble(m_troubleReason);
}

Status SqlitePrefs::commit(std::string_view key, const Value& value) {
    sqlite3_stmt* stmt = m_upsert.get();
    if (!stmt) return Status::failure(m_dbPath + " could not be opened again");
    int rc = sqlite3_bind_text64(stmt, 1, textOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            rc = sqlite3_bind_int(stmt, 2, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_double(stmt, 2, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(value);
            rc = sqlite3_bind_text64(stmt, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    // Outside a transaction the statement commits by itself: with synchronous=FULL the log is
    // synced before step returns.
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string error = rc == SQLITE_DONE ? std::string() : m_db.errorMessage();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if ((rc & 0xff) == SQLITE_READONLY) m_readOnly = true;
    if (rc != SQLITE_DONE) return Status::failure(error);
    return {};
}

}  // namespace engine
