#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine::test {

// Makes an existing file read-only for as long as this lives, while its folder stays
// writable. File permissions do not bind root, so as root the file gets a read-only bind
// mount of itself; elsewhere its write permission goes. made() is false, with reason(), when
// neither works.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(std::string path) : m_path(std::move(path)) {
        if (::geteuid() == 0) {
            if (::mount(m_path.c_str(), m_path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                m_reason = std::string("cannot bind-mount the file: ") + std::strerror(errno);
                return;
            }
            m_mounted = true;
            if (::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                        nullptr) != 0) {
                m_reason = std::string("cannot remount it read-only: ") + std::strerror(errno);
                return;
            }
        } else if (::chmod(m_path.c_str(), 0444) != 0) {
            m_reason = std::string("cannot take its write permission: ") + std::strerror(errno);
            return;
        }
        m_made = true;
    }
    // Writable again as a player would make it: SQLite gives the companion files it creates
    // beside a database (its log and shared-memory index) the database's own permissions, so
    // those made meanwhile were read-only too.
    ~ReadOnlyFile() {
        if (m_mounted) {
            ::umount2(m_path.c_str(), MNT_DETACH);
        } else if (m_made) {
            for (const char* suffix : {"", "-wal", "-shm"})
                ::chmod((m_path + suffix).c_str(), 0644);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool made() const { return m_made; }
    const std::string& reason() const { return m_reason; }

  private:
    std::string m_path;
    bool m_mounted = false;
    bool m_made = false;
    std::string m_reason;
};

}  // namespace engine::test
