#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/result.h"

namespace engine {

class Log;

// Saved progress: a typed key-value store that outlives the process. Every write is durable
// when it returns; reads are served from memory. One game process owns a data directory at a
// time.
class Prefs {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Opens (or creates) the store in `dataDir`. A damaged database is moved aside, reported on
    // `log`, and replaced by a fresh one. A directory held by another process is an error.
    // `log` must outlive the store: failed writes are reported on it too.
    static Result<std::unique_ptr<Prefs>> open(const std::string& dataDir, Log& log);

    virtual ~Prefs() = default;

    // Absent keys, and keys written with another type, read as the type's zero.
    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual std::string getString(std::string_view key) const = 0;

    // A write of the value the key already holds (same type, same bits) costs nothing. NaN
    // cannot be saved: such a write is ignored and the key keeps its value.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    // Every stored key with its typed value, sorted by key.
    virtual std::vector<Entry> entries() const = 0;

    // When saving fails. A write that cannot reach the disk keeps its value in memory, and the
    // store tries it again at the next write and whenever a scene loads (retryUnsaved). The
    // first failure of a spell, or a store that can only be read, is logged once and handed to
    // the listener (the game shows it as a toast); the spell ends when every pending write
    // has reached the disk.
    using TroubleListener = std::function<void(const std::string& reason)>;
    virtual void setTroubleListener(const TroubleListener& /*listener*/) {}
    virtual void retryUnsaved() {}
    // Keys whose latest value is not on disk, sorted.
    virtual std::vector<std::string> unsavedKeys() const { return {}; }
    // Every key as the disk holds it, which differs from entries() while writes are pending.
    virtual std::vector<Entry> storedEntries() const { return entries(); }
};

// The store in memory only, for tests that do not need a disk.
std::unique_ptr<Prefs> makeMemoryPrefs();

}  // namespace engine
