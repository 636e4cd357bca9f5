#pragma once

#include <string>

#include "platform/core/result.h"
#include "platform/store/sqlite_connection.h"

namespace engine {

class Log;

inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

// Bumped whenever the table layout changes; a file with another version is not ours to read.
inline constexpr int kPrefsSchemaVersion = 1;

// A value's type is its SQLite storage class (INTEGER, REAL or TEXT); the untyped column keeps
// the class as bound, so a float goes in and comes out as REAL.
inline constexpr const char* kPrefsTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL "
    "CHECK (typeof(value) IN ('integer', 'real', 'text'))) WITHOUT ROWID";

// Opens the writing connection on the saved-progress file at `dbPath`, ready for use: the file
// passed an integrity and layout check, the table exists, and the connection runs in WAL mode
// with synchronous=FULL and automatic checkpoints off (they would stall a write). A damaged
// file is moved aside and reported on `log` with one line, and a fresh file takes its place.
Result<SqliteConnection> openPrefsDatabase(const std::string& dbPath, Log& log);

}  // namespace engine
