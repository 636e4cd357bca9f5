/*
 * Stores named byte strings as compressed files with a checked header, or in a map when no
 * directory is given. save() packs the bytes and checks the packed size before it touches what is
 * stored; load() reads the packed form back, checks it and returns the unpacked bytes. Both
 * storage forms hold the same packed layout, so a run in memory goes through the same checks as
 * one on disk. Data that fails a check goes to moveAside(), and the caller sees it as absent.
 */
#include "platform/store/saved_blobs.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/store/data_directory.h"
#include "platform/store/move_aside.h"

namespace engine {

namespace {

// The file: this mark, the unpacked size and its CRC-32 (little-endian), then the zlib stream.
constexpr std::array<char, 4> kMark{'S', 'D', 'B', '1'};
// 4 + 8 = 12 bytes: the mark at 0, the unpacked size at 4, the CRC at 8, and the zlib stream from
// 12 on.
constexpr std::size_t kHeaderBytes = kMark.size() + 8;
// An unpacked size no file of ours comes near: a damaged header must not make us allocate it.
constexpr std::uint32_t kMaxUnpackedBytes = 64u * 1024 * 1024;

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
// getWord() must mirror this, or existing files stop loading.
void putWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

// Reads four bytes without a bounds check, so the caller makes sure they exist. The cast through
// unsigned char matters where char is signed: byte 0xF0 would otherwise widen to 0xFFFFFFF0 and
// spoil the higher bytes.
std::uint32_t getWord(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

std::uint32_t checksum(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string pack(std::string_view bytes) {
    // Starts as the room available for the worst case; compress2 replaces it with the length
    // really used, and the second resize cuts the file to that.
    uLongf packedSize = ::compressBound(static_cast<uLong>(bytes.size()));
    std::string out(kMark.begin(), kMark.end());
    putWord(out, static_cast<std::uint32_t>(bytes.size()));
    putWord(out, checksum(bytes));
    out.resize(kHeaderBytes + packedSize);
    const int rc = ::compress2(reinterpret_cast<Bytef*>(out.data() + kHeaderBytes), &packedSize,
                               reinterpret_cast<const Bytef*>(bytes.data()),
                               static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    assert(rc == Z_OK && "compressBound leaves room for any input");
    (void)rc;
    out.resize(kHeaderBytes + packedSize);
    return out;
}

// The bytes a file holds, or why it cannot be trusted.
Result<std::string> unpack(std::string_view file) {
    using R = Result<std::string>;
    // The length test comes first because the mark comparison and both getWord() calls read inside
    // the header. An 11-byte file stops here.
    if (file.size() < kHeaderBytes || !std::equal(kMark.begin(), kMark.end(), file.begin()))
        return R::failure("not a saved-data file");
    const std::uint32_t size = getWord(file, kMark.size());
    if (size > kMaxUnpackedBytes) return R::failure("impossible size " + std::to_string(size));
    std::string out(size, '\0');
    auto outSize = static_cast<uLongf>(size);
    const int rc = ::uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
                                reinterpret_cast<const Bytef*>(file.data() + kHeaderBytes),
                                static_cast<uLong>(file.size() - kHeaderBytes));
    // A stream longer than the header says fails for lack of room; one that is shorter can unpack
    // with Z_OK, and only the size comparison catches it.
    if (rc != Z_OK || outSize != size) return R::failure("the packed data is cut short or broken");
    if (checksum(out) != getWord(file, kMark.size() + 4)) return R::failure("checksum mismatch");
    return out;
}

// Without separators a name cannot lead out of the directory it is joined to. "." and ".." consist
// of permitted characters, so they have to be refused by name.
bool plainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

}  // namespace

SavedBlobs::SavedBlobs(std::string dir, Log& log, std::size_t maxFileBytes)
    : m_log(log), m_dir(std::move(dir)), m_maxFileBytes(maxFileBytes) {}

std::string SavedBlobs::pathOf(std::string_view name) const {
    return (std::filesystem::path(m_dir) / std::string(name)).string();
}

std::optional<std::string> SavedBlobs::load(std::string_view name) {
    assert(plainName(name) && "saved-data names are plain file names");
    std::string file;
    if (m_dir.empty()) {
        auto it = m_memory.find(name);
        if (it == m_memory.end()) return std::nullopt;
        file = it->second;
    } else {
        std::ifstream in(pathOf(name), std::ios::binary);
        // A file that cannot be opened, for whatever reason, reads as absent and stays where it
        // is.
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        file = std::move(text).str();
    }
    // The limit applies to the packed size, as in save(), and a file of exactly the limit passes
    // both. Lowering it makes load() set aside larger files saved earlier.
    if (file.size() > m_maxFileBytes) {
        moveAside(name, "larger than " + std::to_string(m_maxFileBytes) + " bytes");
        return std::nullopt;
    }
    Result<std::string> bytes = unpack(file);
    if (!bytes) {
        moveAside(name, bytes.error());
        return std::nullopt;
    }
    return std::move(*bytes);
}

Status SavedBlobs::save(std::string_view name, std::string_view bytes) {
    assert(plainName(name) && "saved-data names are plain file names");
    std::string file = pack(bytes);
    if (file.size() > m_maxFileBytes) {
        return Status::failure(std::string(name) + ": " + std::to_string(file.size()) +
                               " bytes packed, more than the " + std::to_string(m_maxFileBytes) +
                               " a file may hold");
    }
    if (m_dir.empty()) {
        m_memory[std::string(name)] = std::move(file);
        return {};
    }
    return writeFileDurably(pathOf(name), file);
}

// A failed move is logged and not returned, so load() gives the same empty answer either way. In
// memory there is no place to keep a damaged copy, so the entry is erased.
void SavedBlobs::moveAside(std::string_view name, const std::string& reason) {
    if (m_dir.empty()) {
        m_memory.erase(std::string(name));
        m_log.write("Saved data: " + std::string(name) + " was damaged (" + reason +
                    "); dropped it");
        return;
    }
    const std::string path = pathOf(name);
    Result<std::string> moved = moveDamagedAside(path);
    if (moved) {
        m_log.write("Saved data: " + path + " was damaged (" + reason + "); moved it to " + *moved);
    } else {
        m_log.write("Saved data: " + path + " was damaged (" + reason + "); " + moved.error());
    }
}

}  // namespace engine
