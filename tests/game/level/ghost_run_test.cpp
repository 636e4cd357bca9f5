#include "game/level/ghost_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::test {
namespace {

using engine::Quat;
using engine::Vec3;

// A drive with turns, a jump and a far-off start, at 50 steps a second.
GhostRun sampleDrive(std::size_t steps) {
    GhostRun run;
    for (std::size_t i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) * 0.02f;
        GhostPose p;
        p.position = Vec3(-4000.0f + 20 * t, 50 + 3 * std::sin(t), 1500.0f + 0.5f * t * t);
        p.rotation =
            glm::normalize(Quat(std::cos(t * 0.3f), 0.1f * std::sin(t), std::sin(t * 0.3f), 0.05f));
        run.poses.push_back(p);
    }
    return run;
}

TEST(GhostRun, ADriveComesBackToTheMillimetreAndPacksSmall) {
    GhostRun drive = sampleDrive(5000);  // 100 s
    drive.vehicle = 4;
    const std::string bytes = drive.encode();
    std::optional<GhostRun> back = GhostRun::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->vehicle, 4);
    ASSERT_EQ(back->poses.size(), drive.poses.size());
    for (std::size_t i = 0; i < drive.poses.size(); ++i) {
        ASSERT_LT(glm::distance(back->poses[i].position, drive.poses[i].position), 0.001f) << i;
        // The same rotation, whichever sign the quaternion takes.
        ASSERT_GT(std::abs(glm::dot(back->poses[i].rotation, drive.poses[i].rotation)), 0.99999f)
            << i;
    }
    // Deltas of a smooth drive take a few bytes per step and channel at most.
    EXPECT_LT(bytes.size(), drive.poses.size() * 7 * 2);
}

TEST(GhostRun, PastTheEndTheGhostWaitsAtTheLastPose) {
    const GhostRun drive = sampleDrive(10);
    EXPECT_EQ(drive.at(9).position, drive.poses[9].position);
    EXPECT_EQ(drive.at(500).position, drive.poses[9].position);
    EXPECT_EQ(GhostRun{}.at(3).position, Vec3(0, 0, 0));
}

TEST(GhostRun, BytesThatAreNoDriveAreRefused) {
    const std::string good = sampleDrive(40).encode();
    std::string tooMany = "GHR1";
    tooMany += "\xff\xff\x7f";  // 2 097 151 steps claimed
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another mark", "GHR2" + good.substr(4)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"trailing bytes", good + "x"},
        {"more steps than a drive may have", tooMany},
        // a varint that never ends
        {"endless number", "GHR1\x01" + std::string(20, '\x80')},
        // a rotation that is no unit quaternion (all four channels zero)
        {"no rotation", std::string("GHR1\x01\x00\x00\x00\x00\x00\x00\x00\x00", 13)},
        // a vehicle number no garage has
        {"no such vehicle", std::string("GHR1\x00\xe9\x07", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GhostRun::decode(c.bytes), std::nullopt);
    }
    EXPECT_TRUE(GhostRun::decode(good));
}

}  // namespace
}  // namespace game::test
