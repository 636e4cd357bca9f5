#include "platform/store/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

namespace {

constexpr const char* kLockFileName = "prefs.lock";

}  // namespace

Result<DirectoryLock> DirectoryLock::acquire(const std::string& dir) {
    const std::string path = dir + "/" + kLockFileName;
    // CLOEXEC: a program the game launches must not inherit, and so keep, the claim.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Result<DirectoryLock>::failure("cannot write saved progress in " + dir + ": " +
                                              std::strerror(errno));
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Result<DirectoryLock>::failure("saved progress in " + dir +
                                                  " is in use by another game process");
        }
        return Result<DirectoryLock>::failure("cannot lock saved progress in " + dir + ": " +
                                              std::strerror(error));
    }
    return DirectoryLock(fd);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

DirectoryLock::~DirectoryLock() {
    // Closing the only descriptor of the open file releases the flock.
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace engine
