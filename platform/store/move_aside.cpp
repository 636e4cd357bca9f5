/*
 * Gets a damaged database out of the way by renaming its main file first and then its companions.
 * The whole set of target names is settled before the first rename, from the path, the current UTC
 * second and a counter if that name is taken. The first rename that fails ends the move, and its
 * error goes back to the caller.
 */
#include "platform/store/move_aside.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Companions count too, since a POSIX rename replaces an existing file and would destroy a kept
// `-wal` under the same name. Links are not followed, so a dangling link also makes the name
// taken.
bool anyExists(const std::string& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
    }
    return false;
}

// Two damaged files in the same second must not overwrite each other's kept copy.
std::string freeName(const std::string& dbPath) {
    const std::string stem = dbPath + ".damaged-" + utcStamp();
    std::string candidate = stem;
    for (int n = 2; anyExists(candidate); ++n) candidate = stem + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

Result<std::string> moveDamagedAside(const std::string& dbPath) {
    const std::string target = freeName(dbPath);
    std::error_code ec;
    fs::rename(dbPath, target, ec);
    if (ec) {
        return Result<std::string>::failure("cannot move " + dbPath + " to " + target + ": " +
                                            ec.message());
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::string from = dbPath + suffix;
        // A missing companion is normal; whatever error this query leaves in `ec` is overwritten
        // by the rename below.
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        const std::string to = target + suffix;
        fs::rename(from, to, ec);
        // A companion left behind would be read as part of the fresh database.
        if (ec) {
            return Result<std::string>::failure("cannot move " + from + " to " + to + ": " +
                                                ec.message());
        }
    }
    return target;
}

}  // namespace engine
