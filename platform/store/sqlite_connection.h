#pragma once

#include <string>
#include <string_view>

#include "platform/core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A prepared statement that finalizes itself.
class SqliteStatement {
  public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    sqlite3_stmt* get() const { return m_stmt; }

  private:
    sqlite3_stmt* m_stmt = nullptr;
};

// One connection to a database file, used by one thread at a time. Statements prepared on it
// must be gone before it closes.
class SqliteConnection {
  public:
    // Opens read-write, creating the file when missing. SQLite opens lazily, so a file that is
    // not a database only shows up on the first statement.
    static Result<SqliteConnection> open(const std::string& path);

    SqliteConnection() = default;
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    sqlite3* handle() const { return m_db; }
    void close();

    // Runs one or more statements that return no rows.
    Status exec(const char* sql);
    Result<SqliteStatement> prepare(std::string_view sql);
    // Runs a statement expected to return one row and gives its first column as text.
    Result<std::string> queryText(const char* sql);

    // Primary result code and message of the last failing call.
    int errorCode() const;
    std::string errorMessage() const;

  private:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}
    sqlite3* m_db = nullptr;
};

}  // namespace engine
