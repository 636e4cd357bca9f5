#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/directory_lock.h"
#include "platform/store/prefs.h"
#include "platform/store/prefs_map.h"
#include "platform/store/sqlite_connection.h"
#include "platform/store/wal_checkpointer.h"

struct sqlite3;

namespace engine {

// Saved progress in an SQLite file: every value lives in memory for reads, and every change is
// committed to the file before the setter returns.
class SqlitePrefs final : public Prefs {
  public:
    static Result<std::unique_ptr<Prefs>> open(const std::string& dataDir, Log& log);

    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;
    ~SqlitePrefs() override;

    std::int32_t getInt(std::string_view key) const override { return m_map.getInt(key, 0); }
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
        return m_map.getInt(key, fallback);
    }
    float getFloat(std::string_view key) const override { return m_map.getFloat(key); }
    std::string getString(std::string_view key) const override { return m_map.getString(key); }

    void setInt(std::string_view key, std::int32_t value) override { write(key, value); }
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override {
        write(key, std::string(value));
    }

    std::vector<Entry> entries() const override { return m_map.entries(); }

    void setTroubleListener(const TroubleListener& listener) override;
    void retryUnsaved() override;
    std::vector<std::string> unsavedKeys() const override {
        return {m_unsaved.begin(), m_unsaved.end()};
    }
    std::vector<Entry> storedEntries() const override;

    // For the benchmark, which tells slow writes caused by checkpoints from the disk's own.
    const WalCheckpointer& checkpointer() const { return *m_checkpointer; }

  private:
    SqlitePrefs(Log& log, DirectoryLock lock, std::string dbPath);
    Status load();
    Status readRows(PrefsMap& into) const;
    void troubleStarts(const std::string& reason);
    // Makes `db` the writing connection, with its statement and a checkpointer of its own;
    // the connection in use stays when they cannot be made.
    Status attach(SqliteConnection db);
    void reconnect();
    void saveUnsaved();
    void write(std::string_view key, Value value);
    Status commit(std::string_view key, const Value& value);
    static int onWalCommit(void* self, sqlite3* db, const char* name, int frames);

    // Destroyed bottom-up: the checkpointer's connection closes before the writer's, so the
    // writer is the last one and folds the log into the file; the lock goes last of all.
    Log& m_log;
    DirectoryLock m_lock;
    std::string m_dbPath;
    mutable SqliteConnection m_db;  // reading back what is stored prepares a statement
    SqliteStatement m_upsert;
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    PrefsMap m_map;
    // Keys whose last write failed: memory is ahead of the file for them, so a repeat of the
    // same value must still go to disk.
    std::set<std::string, std::less<>> m_unsaved;
    TroubleListener m_trouble;
    std::string m_troubleReason;  // of the spell going on; empty while saving works
    bool m_readOnly = false;      // the connection refused a write as read-only, or opened so
};

}  // namespace engine
