#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace levelgen {
namespace {

namespace fs = std::filesystem;

void collectStrings(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) out.insert(j.get<std::string>());
    if (j.is_array() || j.is_object())
        for (const auto& item : j) collectStrings(item, out);
}

// A clip in content/clips that no scene names is dead weight in every build; the scenes of
// the build's content (hand-written and generated) must name each one somewhere.
TEST(Clips, EveryClipIsNamedBySomeScene) {
    const fs::path content = TEST_CONTENT_DIR;
    std::set<std::string> named;
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(content / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        collectStrings(nlohmann::json::parse(in), named);
        ++scenes;
    }
    ASSERT_GE(scenes, 5) << "the generated scenes are there";
    int clips = 0;
    for (const auto& entry : fs::directory_iterator(content / "clips")) {
        if (entry.path().extension() != ".wav") continue;
        ++clips;
        EXPECT_TRUE(named.contains(entry.path().stem().string()))
            << entry.path().filename() << " is used by no scene";
    }
    EXPECT_GT(clips, 10);
}

}  // namespace
}  // namespace levelgen
