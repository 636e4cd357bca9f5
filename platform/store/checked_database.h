#pragma once

#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/store/sqlite_connection.h"

namespace engine {

class Log;

// What a database file of ours holds: its tables, exactly as created, and the layout version
// kept in `PRAGMA user_version`. A file with anything else in it is not ours to read.
struct DatabaseLayout {
    struct Table {
        std::string name;
        std::string sql;  // the CREATE TABLE statement, as SQLite keeps it in sqlite_schema
    };
    std::string what;  // names the file in messages: "saved progress", "game services"
    int version = 1;
    std::vector<Table> tables;
    // Run on every open after WAL mode and synchronous=FULL are set (the writer's own tuning).
    std::string pragmas;
};

// Opens the writing connection on the file at `dbPath`, ready for use: the file passed an
// integrity and layout check, its tables exist, and the connection runs in WAL mode with
// synchronous=FULL, so a write that returned survives a crash. A damaged file (not a database,
// failed integrity check, another layout or version) is moved aside with its companions and
// reported on `log` with one line, and a fresh, empty file takes its place.
Result<SqliteConnection> openCheckedDatabase(const std::string& dbPath,
                                             const DatabaseLayout& layout, Log& log);

}  // namespace engine
