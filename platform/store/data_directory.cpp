#include "platform/store/data_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

Status makeDurableDirectory(const std::string& dir) {
    if (dir.empty()) return Status::failure("saved progress needs a data directory; none given");
    std::error_code ec;
    // The directories about to be made, deepest first.
    std::vector<fs::path> missing;
    for (fs::path p = fs::absolute(dir, ec); !ec && !p.empty() && !fs::exists(p, ec);
         p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    if (ec) {
        return Status::failure("cannot create the saved-progress directory " + dir + ": " +
                               ec.message());
    }
    if (!fs::is_directory(dir, ec)) {
        return Status::failure("saved-progress directory " + dir + " is not a directory");
    }
    for (const fs::path& made : missing) {
        if (!syncDirectory(made.parent_path())) {
            return Status::failure("cannot sync the saved-progress directory " + dir);
        }
    }
    return {};
}

}  // namespace engine
