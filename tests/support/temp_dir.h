#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::test {

// A fresh folder under the system's temporary folder, removed with everything in it. A test
// that cannot have one fails with the reason (the constructor throws).
class TempDir {
  public:
    TempDir() : path(make()) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(std::string_view name) const { return path + "/" + std::string(name); }

    // Writes `text` as `name` inside the folder, making the folders on the way; its path.
    std::string write(std::string_view name, std::string_view text) const {
        std::filesystem::path target = file(name);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
        return target.string();
    }

    // `name` inside the folder as a link to the folder `target` (real content a test shares).
    void link(std::string_view name, const std::filesystem::path& target) const {
        std::filesystem::create_directory_symlink(target, file(name));
    }

    const std::string path;

  private:
    static std::string make() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stunt-drive-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a folder " + pattern);
        return buffer.data();
    }
};

}  // namespace engine::test
