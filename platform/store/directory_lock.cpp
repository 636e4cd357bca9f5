#include "platform/store/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

Result<DirectoryLock> DirectoryLock::acquire(const std::string& dir) {
    // The directory itself is locked, not a file in it: a lock file can be deleted while the
    // game runs, and the next game would then lock a fresh one beside the live store.
    // CLOEXEC: a program the game launches must not inherit, and so keep, the claim.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
