#pragma once

#include <string>

#include "platform/core/result.h"

namespace engine {

// Claims a data directory for this process. Two game processes writing the same saved progress
// would each trust their own in-memory copy and overwrite the other's writes, so the second
// one must be turned away. The lock is an flock on an open descriptor of the directory itself,
// which no file deleted inside it can undo; the kernel drops it when the holder dies, so a
// crashed game never leaves the directory stuck.
class DirectoryLock {
  public:
    static Result<DirectoryLock> acquire(const std::string& dir);

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

  private:
    explicit DirectoryLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace engine
