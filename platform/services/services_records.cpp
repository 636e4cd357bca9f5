/*
 * Keeps achievement progress and leaderboard scores in two SQLite tables behind one connection,
 * backed by a checked file or by memory. Both ways of opening use the same table statements, so
 * the queries work alike on either. Each query prepares its own statement, binds its values by
 * position and steps it, and a failure at any of these comes back as a failed result. The writes
 * open no transaction of their own, so SQLite commits each one as its step finishes, and
 * persistSavedFiles is called only after that.
 */
#include "platform/services/services_records.h"

#include <sqlite3.h>

#include <cmath>

#include "platform/core/lasting_storage.h"
#include "platform/store/checked_database.h"

namespace engine {

namespace {

// Exactly as SQLite keeps them in sqlite_schema, which the layout check compares.
constexpr const char* kAchievementsSql =
    "CREATE TABLE achievements(id TEXT PRIMARY KEY NOT NULL, percent REAL NOT NULL, "
    "unlocked_at INTEGER) WITHOUT ROWID";
// No key here, so equal scores stay as separate rows, and the implicit rowid remains available to
// break ties in best().
constexpr const char* kScoresSql =
    "CREATE TABLE scores(leaderboard TEXT NOT NULL, score INTEGER NOT NULL, "
    "reported_at INTEGER NOT NULL)";

const DatabaseLayout& layout() {
    // Built once, on first use. Changing the version or either statement, even its spacing, makes
    // existing files fail the layout check, and they are then moved aside for an empty one.
    static const DatabaseLayout l{
        "game services", 1, {{"achievements", kAchievementsSql}, {"scores", kScoresSql}}, ""};
    return l;
}

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
const char* textOf(std::string_view text) { return text.data() ? text.data() : ""; }

int bindText(sqlite3_stmt* stmt, int column, std::string_view text) {
    // The length is passed, so the view needs no terminator; SQLITE_TRANSIENT makes SQLite copy
    // the bytes, so the view need not outlive this call.
    return sqlite3_bind_text64(stmt, column, textOf(text), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

template <class T>
Result<T> failed(SqliteConnection& db) {
    return Result<T>::failure(db.errorMessage());
}

}  // namespace

Result<ServicesRecords> ServicesRecords::open(const std::string& dbPath, Log& log) {
    auto db = openCheckedDatabase(dbPath, layout(), log);
    if (!db) return Result<ServicesRecords>::failure(db.error());
    return ServicesRecords(std::move(*db));
}

Result<ServicesRecords> ServicesRecords::inMemory() {
    using R = Result<ServicesRecords>;
    auto db = SqliteConnection::open(":memory:");
    if (!db) return R::failure(db.error());
    // A memory database always starts empty, so the tables are made directly, with no layout check
    // and no version to record.
    const std::string sql = std::string(kAchievementsSql) + "; " + kScoresSql + ";";
    if (Status made = db->exec(sql.c_str()); !made) return R::failure(made.error());
    return ServicesRecords(std::move(*db));
}

Result<ServicesRecords::Achievement> ServicesRecords::achievement(std::string_view id) {
    using R = Result<Achievement>;
    auto stmt = m_db.prepare("SELECT percent, unlocked_at FROM achievements WHERE id = ?1");
    if (!stmt) return R::failure(stmt.error());
    if (bindText(stmt->get(), 1, id) != SQLITE_OK) return failed<Achievement>(m_db);
    Achievement a;
    const int rc = sqlite3_step(stmt->get());
    // SQLITE_DONE means no row: the default value is returned as a success, and only other codes
    // are errors.
    if (rc == SQLITE_ROW) {
        a.percent = sqlite3_column_double(stmt->get(), 0);
        // Reading NULL as an integer would give 0, an unlock in 1970, so the type is tested first.
        if (sqlite3_column_type(stmt->get(), 1) != SQLITE_NULL)
            a.unlockedAt = sqlite3_column_int64(stmt->get(), 1);
    } else if (rc != SQLITE_DONE) {
        return failed<Achievement>(m_db);
    }
    return a;
}

Result<bool> ServicesRecords::raiseProgress(std::string_view id, double percent, std::int64_t now) {
    auto stored = achievement(id);
    if (!stored) return Result<bool>::failure(stored.error());
    // NaN would slip through the comparison below, since every ordering test on it is false.
    // Infinity is refused too, not capped to 100.
    if (!std::isfinite(percent)) return false;
    const double capped = std::min(percent, 100.0);
    // With 40 stored, a report of 250 is capped to 100 and written; a second one finds 100 <= 100
    // and writes nothing. A first report of 0 or less creates no row.
    if (capped <= stored->percent) return false;
    // On conflict, coalesce keeps an unlock time already stored, and otherwise takes the new one,
    // which is NULL below 100.
    auto stmt = m_db.prepare(
        "INSERT INTO achievements(id, percent, unlocked_at) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(id) DO UPDATE SET percent = excluded.percent, "
        "unlocked_at = coalesce(unlocked_at, excluded.unlocked_at)");
    if (!stmt) return Result<bool>::failure(stmt.error());
    // The first failing code skips the remaining calls, so the one test for SQLITE_DONE covers
    // binding and stepping.
    int rc = bindText(stmt->get(), 1, id);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt->get(), 2, capped);
    if (rc == SQLITE_OK)
        rc = capped >= 100 ? sqlite3_bind_int64(stmt->get(), 3, now)
                           : sqlite3_bind_null(stmt->get(), 3);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt->get());
    if (rc != SQLITE_DONE) return failed<bool>(m_db);
    persistSavedFiles();
    return true;
}

Status ServicesRecords::addScore(std::string_view leaderboard, std::int64_t score,
                                 std::int64_t now) {
    auto stmt =
        m_db.prepare("INSERT INTO scores(leaderboard, score, reported_at) VALUES (?1, ?2, ?3)");
    if (!stmt) return Status::failure(stmt.error());
    int rc = bindText(stmt->get(), 1, leaderboard);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt->get(), 2, score);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt->get(), 3, now);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt->get());
    if (rc != SQLITE_DONE) return Status::failure(m_db.errorMessage());
    persistSavedFiles();
    return {};
}

Result<std::vector<ServicesRecords::Score>> ServicesRecords::best(std::string_view leaderboard,
                                                                  int count) {
    using R = Result<std::vector<Score>>;
    // The rowid settles scores reported in the same second, in insertion order. Scores of 500 at
    // time 20, 500 at 10 and 900 at 30 come out as 900, 500 at 10, 500 at 20. SQLite treats a
    // negative LIMIT as none.
    auto stmt = m_db.prepare(
        "SELECT score, reported_at FROM scores WHERE leaderboard = ?1 "
        "ORDER BY score DESC, reported_at ASC, rowid ASC LIMIT ?2");
    if (!stmt) return R::failure(stmt.error());
    int rc = bindText(stmt->get(), 1, leaderboard);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt->get(), 2, count);
    if (rc != SQLITE_OK) return failed<std::vector<Score>>(m_db);
    std::vector<Score> rows;
    while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW)
        rows.push_back(
            {sqlite3_column_int64(stmt->get(), 0), sqlite3_column_int64(stmt->get(), 1)});
    // An error partway through discards the rows already gathered instead of returning a short
    // list.
    if (rc != SQLITE_DONE) return failed<std::vector<Score>>(m_db);
    return rows;
}

Result<std::int64_t> ServicesRecords::scoreCount(std::string_view leaderboard) {
    using R = Result<std::int64_t>;
    auto stmt = m_db.prepare("SELECT count(*) FROM scores WHERE leaderboard = ?1");
    if (!stmt) return R::failure(stmt.error());
    // count(*) yields a row even for an unknown leaderboard, holding 0, so getting no row is a
    // failure.
    if (bindText(stmt->get(), 1, leaderboard) != SQLITE_OK ||
        sqlite3_step(stmt->get()) != SQLITE_ROW)
        return failed<std::int64_t>(m_db);
    return static_cast<std::int64_t>(sqlite3_column_int64(stmt->get(), 0));
}

}  // namespace engine
