/*
 * Creates directories and replaces files so that the results survive an OS crash. Both functions
 * finish by syncing the directory that holds each new or renamed entry, and report success only
 * once that has worked.
 */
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
    // This must run before anything is created, while missing folders can still be told apart. For
    // /data/a/b with only /data present it collects b, then a. The path is made absolute so that a
    // relative one has parents to walk.
    for (fs::path p = fs::absolute(dir, ec); !ec && !p.empty() && !fs::exists(p, ec);
         p = p.parent_path()) {
        missing.push_back(p);
        // The root is its own parent, so without this the walk could repeat forever.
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

Status writeFileDurably(const std::string& path, std::string_view bytes) {
    // Sits in the target's folder, so the rename stays within one filesystem. The name is fixed,
    // so two writers must not replace the same path at once.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Status::failure("cannot write " + temp);
    bool ok = true;
    // write may take fewer bytes than asked, so the loop resumes after those accepted. Empty input
    // skips it and produces an empty file.
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The calls stand left of && so that both run even after a failed write, and the descriptor is
    // closed.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return Status::failure("cannot write " + path);
    }
    const fs::path folder = fs::path(path).parent_path();
    // By now the rename has happened, so a failure here is reported with the new contents already
    // in place.
    if (!syncDirectory(folder.empty() ? fs::path(".") : folder))
        return Status::failure("cannot sync the folder of " + path);
    return {};
}

}  // namespace engine
