/*
 * Wraps SQLite handles so that each has one owner, and turns result codes into Result and Status
 * values carrying SQLite's message. A connection opens first, then runs SQL directly or prepares
 * statements that borrow its handle. Moving a wrapper leaves null behind, which SQLite's finalize
 * and close functions accept as nothing to do.
 */
#include "platform/store/sqlite_connection.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test a self-move would finalize the statement and then keep the dead pointer.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

Result<SqliteConnection> SqliteConnection::open(const std::string& path) {
    sqlite3* db = nullptr;
    // NOMUTEX: each connection stays on one thread, so SQLite's own per-call locking is waste.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it owns the message, so
        // the text is copied before the close. The pointer is null when memory ran out, and then
        // the code alone supplies the text.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return Result<SqliteConnection>::failure("cannot open " + path + ": " + message);
    }
    return SqliteConnection(db);
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

SqliteConnection::~SqliteConnection() { close(); }

// Clearing the pointer lets the destructor run after an explicit close.
void SqliteConnection::close() {
    // close_v2 waits for stray statements instead of failing, so a missed finalize cannot
    // leak the file handle.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

Status SqliteConnection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : errorMessage();
        sqlite3_free(error);
        return Status::failure(message);
    }
    return {};
}

Result<SqliteStatement> SqliteConnection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    // The length is passed because a string_view need not end in NUL. PERSISTENT tells SQLite to
    // expect a long-lived statement, such as the upsert in SqlitePrefs.
    const int rc = sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) return Result<SqliteStatement>::failure(errorMessage());
    return SqliteStatement(stmt);
}

Result<std::string> SqliteConnection::queryText(const char* sql) {
    auto stmt = prepare(sql);
    if (!stmt) return Result<std::string>::failure(stmt.error());
    const int rc = sqlite3_step(stmt->get());
    if (rc != SQLITE_ROW) {
        return Result<std::string>::failure(rc == SQLITE_DONE ? "no result" : errorMessage());
    }
    // The text belongs to the statement, which is finalized on return, so it is copied out. SQL
    // NULL gives a null pointer and becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0));
    return std::string(text ? text : "");
}

// The low byte is the primary code: the extended SQLITE_IOERR_FSYNC, 1034, becomes 10,
// SQLITE_IOERR.
int SqliteConnection::errorCode() const { return sqlite3_errcode(m_db) & 0xff; }

std::string SqliteConnection::errorMessage() const { return sqlite3_errmsg(m_db); }

}  // namespace engine
