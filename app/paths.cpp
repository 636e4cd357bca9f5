#include "app/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/store/data_directory.h"

namespace game {

namespace fs = std::filesystem;

namespace {

bool isContentDir(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "scenes" / "build_list.json", ec);
}

fs::path executableDir(const char* argv0) {
    std::error_code ec;
    // Linux names the running binary here; elsewhere the path it was started by serves.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

// The game writes, moves aside and locks files in its data folder: a folder shared with
// everything else (a file system's root) or someone else's is no place for that.
engine::Status checkOwnFolder(const fs::path& dir) {
    using Fail = engine::Status;
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (!ec && real == real.root_path())
        return Fail::failure("the data folder " + dir.string() +
                             " is the root of a file system; choose a folder of its own");
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0 && info.st_uid != ::geteuid())
        return Fail::failure("the data folder " + dir.string() +
                             " belongs to another user; choose a folder of your own");
    return {};
}

}  // namespace

engine::Result<std::string> dataDirectory(const std::string& chosen) {
    using Fail = engine::Result<std::string>;
    fs::path dir;
    if (!chosen.empty()) {
        dir = chosen;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / kGameFolder;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / kGameFolder;
    } else {
        return Fail::failure(
            "no data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir)");
    }
    if (engine::Status own = checkOwnFolder(dir); !own) return Fail::failure(own.error());
    // Made durably: a folder made in this session must survive a crash with the saves in it.
    if (engine::Status made = engine::makeDurableDirectory(dir.string()); !made)
        return Fail::failure(made.error());
    return dir.string();
}

engine::Result<std::string> contentDirectory(const std::string& chosen, const char* argv0) {
    using Fail = engine::Result<std::string>;
    auto check = [](const fs::path& dir, const std::string& how) -> engine::Result<std::string> {
        if (!isContentDir(dir))
            return Fail::failure(how + " " + dir.string() + " has no scenes/build_list.json");
        return dir.string();
    };
    if (!chosen.empty()) return check(chosen, "the content folder");
    if (const char* env = std::getenv(kContentDirVariable); env && *env)
        return check(env, std::string("the content folder in ") + kContentDirVariable + ",");

    fs::path exe = executableDir(argv0);
    std::vector<fs::path> candidates = {exe / "content",
                                        exe / ".." / "share" / kGameFolder / "content"};
#ifdef GAME_BUILD_CONTENT_DIR
    // Not the source tree's content/: it lacks the scenes the build generates.
    candidates.emplace_back(GAME_BUILD_CONTENT_DIR);
#endif
    for (const fs::path& dir : candidates)
        if (isContentDir(dir)) {
            std::error_code ec;
            fs::path tidy = fs::weakly_canonical(dir, ec);
            return ec ? dir.string() : tidy.string();
        }
    return Fail::failure("no content folder found next to the binary (" + exe.string() +
                         "); use --content-dir or " + kContentDirVariable);
}

}  // namespace game
