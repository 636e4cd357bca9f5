#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace engine::test {

// A small file system of its own (a 1 MiB tmpfs), which a filler file fills up, for tests of
// a full disk. Mounting needs root: elsewhere mounted() is false and reason() says why.
class SmallDisk {
  public:
    SmallDisk() {
        if (::geteuid() != 0) {
            m_reason = "mounting a small tmpfs needs root";
        } else if (::mount("tmpfs", m_dir.path.c_str(), "tmpfs", 0, "size=1m") != 0) {
            m_reason = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        } else {
            m_mounted = true;
        }
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_dir.path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& reason() const { return m_reason; }
    const std::string& path() const { return m_dir.path; }

    // Writes a filler until no more than `leave` bytes are free.
    void fill(std::size_t leave = 0) {
        struct statvfs fs {};
        if (::statvfs(m_dir.path.c_str(), &fs) != 0) return;
        const std::size_t free = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
        std::ofstream out(filler(), std::ios::binary);
        const std::string block(4096, 'x');
        for (std::size_t written = 0; written + leave < free && out; written += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
    }
    void free() { std::remove(filler().c_str()); }

  private:
    std::string filler() const { return m_dir.path + "/filler"; }
    TempDir m_dir;
    bool m_mounted = false;
    std::string m_reason;
};

}  // namespace engine::test
