#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace engine {

class Log;

// Saved data too large for a key of saved progress (a recorded drive), one file per name in the
// data folder beside it. Each file is compressed and checksummed and replaced durably, so a
// crash leaves the old file or the new one; a file that fails its checks is moved aside like a
// damaged store, reported on the log, and reads as absent.
class SavedBlobs {
  public:
    static constexpr std::size_t kDefaultMaxFileBytes = 1024 * 1024;

    // `dir` empty: the files live in memory, for this run only (tests, tools).
    SavedBlobs(std::string dir, Log& log, std::size_t maxFileBytes = kDefaultMaxFileBytes);

    // The bytes last saved under `name`; none when absent or damaged. Names are plain file
    // names: letters, digits, '-', '_' and '.'.
    std::optional<std::string> load(std::string_view name);
    // Fails, keeping the old file, when the packed bytes exceed the limit or the disk refuses.
    Status save(std::string_view name, std::string_view bytes);
    // For data that passed the file's checks but that its reader cannot use: moved aside with
    // `reason` on the log, as a damaged file is.
    void moveAside(std::string_view name, const std::string& reason);

    std::string pathOf(std::string_view name) const;

  private:
    Log& m_log;
    std::string m_dir;
    std::size_t m_maxFileBytes;
    std::map<std::string, std::string, std::less<>> m_memory;  // packed, as a file would hold
};

}  // namespace engine
