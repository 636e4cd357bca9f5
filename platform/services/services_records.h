#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/store/sqlite_connection.h"

namespace engine {

class Log;

inline constexpr const char* kGameServicesFileName = "game_services.sqlite3";

// The facility's durable records: each achievement's progress and unlock time, and every score
// reported to a leaderboard with its time. Every change is committed before it returns, with
// the same damage handling as saved progress. Times are seconds since 1970, UTC.
class ServicesRecords {
  public:
    struct Achievement {
        double percent = 0;
        std::optional<std::int64_t> unlockedAt;  // set once percent reached 100
    };
    struct Score {
        std::int64_t score = 0;
        std::int64_t reportedAt = 0;
    };

    // The file at `dbPath`; a damaged one is moved aside with one line on `log`.
    static Result<ServicesRecords> open(const std::string& dbPath, Log& log);
    // Records that last as long as the process (runs without a data folder).
    static Result<ServicesRecords> inMemory();

    // Zero progress for an achievement never reported.
    Result<Achievement> achievement(std::string_view id);
    // Stores `percent` when it is above the stored progress, unlocking at 100; true when it
    // changed what is stored.
    Result<bool> raiseProgress(std::string_view id, double percent, std::int64_t now);

    Status addScore(std::string_view leaderboard, std::int64_t score, std::int64_t now);
    // The `count` highest scores, highest first; of equal scores the earlier first.
    Result<std::vector<Score>> best(std::string_view leaderboard, int count);
    Result<std::int64_t> scoreCount(std::string_view leaderboard);

  private:
    explicit ServicesRecords(SqliteConnection db) : m_db(std::move(db)) {}
    SqliteConnection m_db;
};

}  // namespace engine
