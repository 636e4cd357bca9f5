// Recorded drives and other saved files beside saved progress: what was saved comes back
// whole, and a file that cannot be trusted is kept aside, reported, and reads as absent.

#include "platform/store/saved_blobs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/platform/store/store_test_support.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::QuietLog;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Like a recorded drive: numbers that change a little from one sample to the next.
std::string drive(std::size_t samples) {
    std::string bytes;
    for (std::size_t i = 0; i < samples; ++i) {
        const auto v = static_cast<float>(i) * 0.37f;
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return bytes;
}

std::vector<std::string> movedAside(const TempDir& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string file = e.path().filename().string();
        if (file.rfind(name + ".damaged-", 0) == 0) found.push_back(e.path().string());
    }
    return found;
}

TEST(SavedBlobsTest, SavedBytesComeBackInALaterRunPackedSmaller) {
    TempDir dir;
    QuietLog log;
    const std::string bytes = drive(20000);
    ASSERT_TRUE(SavedBlobs(dir.path, log).save("ghost-level1", bytes));

    SavedBlobs later(dir.path, log);
    EXPECT_EQ(later.load("ghost-level1"), bytes);
    EXPECT_LT(fs::file_size(later.pathOf("ghost-level1")), bytes.size());
    EXPECT_FALSE(fs::exists(later.pathOf("ghost-level1") + ".tmp"));
    EXPECT_EQ(later.load("ghost-level2"), std::nullopt);
    EXPECT_TRUE(log.captured().empty());
}

TEST(SavedBlobsTest, ANewSaveReplacesTheOldWhole) {
    TempDir dir;
    QuietLog log;
    SavedBlobs blobs(dir.path, log);
    ASSERT_TRUE(blobs.save("run", drive(5000)));
    ASSERT_TRUE(blobs.save("run", "short"));
    EXPECT_EQ(SavedBlobs(dir.path, log).load("run"), "short");
}

TEST(SavedBlobsTest, TooLargeASaveFailsAndKeepsTheOldFile) {
    TempDir dir;
    QuietLog log;
    SavedBlobs blobs(dir.path, log, 256);
    ASSERT_TRUE(blobs.save("run", "kept"));
    std::string noise(4000, '\0');
    std::uint32_t seed = 7;
    for (char& c : noise) c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    Status s = blobs.save("run", noise);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("more than the 256"), std::string::npos) << s.error();
    EXPECT_EQ(blobs.load("run"), "kept");
}

TEST(SavedBlobsTest, InMemoryWithoutAFolder) {
    QuietLog log;
    SavedBlobs blobs("", log);
    ASSERT_TRUE(blobs.save("run", "abc"));
    EXPECT_EQ(blobs.load("run"), "abc");
    blobs.moveAside("run", "unreadable samples");
    EXPECT_EQ(blobs.load("run"), std::nullopt);
    EXPECT_TRUE(log.contains("Saved data: run was damaged (unreadable samples); dropped it"));
}

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason;
};

TEST(SavedBlobsTest, ADamagedFileIsMovedAsideReportedAndReadsAsAbsent) {
    const DamageCase cases[] = {
        // A crash of some other writer, or a disk that lost the tail.
        {"cut short", [](std::string& f) { f.resize(f.size() / 2); }, "cut short or broken"},
        // One flipped bit in the packed stream.
        {"flipped bit", [](std::string& f) { f[f.size() - 9] ^= 0x10; }, ""},
        // The stored checksum disagrees with data that still unpacks.
        {"wrong checksum", [](std::string& f) { f[9] ^= 0x01; }, "checksum mismatch"},
        // Not our file at all, and an empty one.
        {"foreign", [](std::string& f) { f = "PK\x03\x04 something else"; }, "not a saved-data"},
        {"empty", [](std::string& f) { f.clear(); }, "not a saved-data"},
        // A header that claims gigabytes must not be believed.
        {"huge size", [](std::string& f) { f[7] = '\x7f'; }, "impossible size"},
        // Larger than any file this store writes.
        {"oversized", [](std::string& f) { f.append(3000, 'x'); }, "larger than 2048 bytes"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        QuietLog log;
        SavedBlobs blobs(dir.path, log, 2048);
        ASSERT_TRUE(blobs.save("run", drive(300)));
        std::string file = readFile(blobs.pathOf("run"));
        c.damage(file);
        writeFile(blobs.pathOf("run"), file);

        EXPECT_EQ(blobs.load("run"), std::nullopt);
        EXPECT_FALSE(fs::exists(blobs.pathOf("run")));
        const std::vector<std::string> aside = movedAside(dir, "run");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), file);  // kept as found, for whoever looks into it
        ASSERT_EQ(log.captured().size(), 1u);
        const std::string line = log.captured()[0];
        EXPECT_EQ(line.rfind("Saved data: " + blobs.pathOf("run") + " was damaged (", 0), 0u)
            << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("moved it to " + aside[0]), std::string::npos) << line;

        ASSERT_TRUE(blobs.save("run", "fresh"));  // the name is free for the next save
        EXPECT_EQ(blobs.load("run"), "fresh");
    }
}

}  // namespace
}  // namespace engine
