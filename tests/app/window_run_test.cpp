#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game_fixture.h"
#include "platform/core/math.h"
#include "platform/store/prefs_database.h"
#include "platform/window/virtual_display.h"
#include "png_pixels.h"
#include "tests/support/read_only_file.h"

namespace game::test {
namespace {

// The game in a real window on a private Xvfb with software OpenGL; skipped with the reason
// where no X server can be started.
struct WindowRun : GameFixture {
    static void SetUpTestSuite() {
        std::string error;
        display() = engine::VirtualDisplay::start(1280, 720, &error);
        if (!display()) reason() = error;
    }
    static void TearDownTestSuite() { display().reset(); }
    static std::unique_ptr<engine::VirtualDisplay>& display() {
        static std::unique_ptr<engine::VirtualDisplay> d;
        return d;
    }
    static std::string& reason() {
        static std::string r;
        return r;
    }
    void SetUp() override {
        if (!display()) GTEST_SKIP() << "no X server for a window run: " << reason();
    }

    Finished window(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--data-dir", dataDir()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args, env);
    }
};

bool isPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    return in && std::string(head + 1, 3) == "PNG";
}

// The screenshot's state lives as long as the frames that read it: under the address
// sanitizer a run used to abort on the first frame after start-up.
TEST_F(WindowRun, AScreenshotAtATimeIsSavedAndTheRunEnds) {
    const std::string picture = dir + "/shot.png";
    std::vector<std::string> args = sandboxStart();
    args.insert(args.end(), {"--screenshot", picture, "--at", "0.5"});
    Finished f = window(args);
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_TRUE(isPng(picture)) << f.err;
}

// A store that can only be read is told once, in the log and by a toast the player sees, and
// the run ends saying that progress was lost; the dump shows the disk, not the memory.
TEST_F(WindowRun, AReadOnlyStoreIsToldOnceByAToast) {
    ASSERT_EQ(game({"--seconds", "0", "--returning-player"}).exitCode, 0);
    const std::string file = dataDir() + "/" + engine::kPrefsFileName;
    engine::test::ReadOnlyFile readOnly(file);
    if (!readOnly.made()) GTEST_SKIP() << readOnly.reason();

    std::string script =
        writeFile("read_only.scn", std::string(kReachSandbox) + "pref-int Coins 5\nframes 2\n" +
                                       "expect-toast Progress cannot be saved: " + file +
                                       " can only be read\n");
    std::vector<std::string> args = sandboxStart();
    args.insert(args.end(), {"--scenario", script, "--dump-prefs"});
    Finished f = window(args);
    EXPECT_EQ(f.exitCode, 4) << f.err;
    int told = 0;
    for (const auto& line : linesOf(f.err))
        told += line.find("progress cannot be saved") != std::string::npos;
    EXPECT_EQ(told, 1) << f.err;
    ASSERT_NE(f.out.rfind('{'), std::string::npos) << f.out;
    auto dump = nlohmann::json::parse(f.out.substr(f.out.rfind('{')));
    EXPECT_FALSE(dump.contains("Coins")) << f.out;
    EXPECT_EQ(dump.value("GDPRShown", 0), 1) << "what was saved before is there";
}

// The values a scenario's `print` lines wrote for `field`, in the order printed.
std::vector<engine::Vec3> printedVectors(const std::string& out, const std::string& field) {
    std::vector<engine::Vec3> found;
    for (const auto& line : linesOf(out)) {
        if (!line.starts_with(field + " = ")) continue;
        std::istringstream in(line.substr(field.size() + 3));
        engine::Vec3 v;
        in >> v.x >> v.y >> v.z;
        found.push_back(v);
    }
    return found;
}

// Where the chase camera (vertical field of view 60 degrees, aimed at the follow point) draws
// a world point in a 1280×720 picture; false behind the camera.
bool onScreen(engine::Vec3 eye, engine::Vec3 aim, engine::Vec3 p, float& x, float& y) {
    engine::Vec3 f = glm::normalize(aim - eye);
    engine::Vec3 r = glm::normalize(glm::cross(engine::Vec3(0, 1, 0), f));
    engine::Vec3 u = glm::cross(f, r);
    engine::Vec3 d = p - eye;
    float depth = glm::dot(d, f);
    if (depth <= 0.1f) return false;
    float t = std::tan(glm::radians(30.0f));
    x = (glm::dot(d, r) / (depth * t * (1280.0f / 720.0f)) + 1) * 0.5f * 1280;
    y = (1 - glm::dot(d, u) / (depth * t)) * 0.5f * 720;
    return true;
}

// At night the road ahead of the car is lit by its headlights and nothing else is: the level
// with the darkest road, the last car, still at its spawn, drawn with the pool and without.
TEST_F(WindowRun, HeadlightsLightTheRoadAheadAtNight) {
    const std::string on = dir + "/lights_on.png", off = dir + "/lights_off.png";
    const std::string where =
        "print Cars/Car6 Transform.position\n"
        "print Cars/Car6 Transform.rotation\n"
        "print OutSideCamera Transform.position\n"
        "print Cars/Car6/FollowPoint Transform.position\n";
    // After GO, with the guide arrow hidden: the countdown's figures and the arrow stand over
    // the strip of road the test reads.
    std::string script = writeFile("night.scn", "wait 5\nhide Cars/Car6/Arrow/Guide\nframes 2\n" +
                                                    where + "screenshot " + on +
                                                    "\nframes 2\n"
                                                    "hide Cars/Car6/NightLights/Headlights\n"
                                                    "frames 2\n" +
                                                    where + "screenshot " + off + "\nframes 2\n");
    Finished f = window({"--returning-player", "--level", "10", "--vehicle", "6", "--mode", "1",
                         "--scenario", script});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    std::vector<engine::Vec3> positions = printedVectors(f.out, "Transform.position");
    std::vector<engine::Vec3> rotations = printedVectors(f.out, "Transform.rotation");
    ASSERT_EQ(positions.size(), 6u) << f.out;
    ASSERT_EQ(rotations.size(), 2u) << f.out;

    // The mean brightness of the road 10 to 30 m ahead, a 2 m wide strip on the centre line,
    // and of the sky's top band, which no light of the car reaches.
    struct Seen {
        double road = 0, sky = 0;
    };
    auto look = [&](const std::string& path, int shot) {
        PngPixels png = readPngPixels(path);
        EXPECT_TRUE(png.ok()) << path;
        Seen s;
        if (!png.ok()) return s;
        engine::Vec3 car = positions[shot * 3], eye = positions[shot * 3 + 1],
                     aim = positions[shot * 3 + 2];
        float yaw = glm::radians(rotations[shot].y);
        engine::Vec3 ahead(std::sin(yaw), 0, std::cos(yaw)), side(ahead.z, 0, -ahead.x);
        int samples = 0;
        for (float d = 10; d <= 30; d += 2.5f) {
            for (float across : {-1.0f, 0.0f, 1.0f}) {
                float x = 0, y = 0;
                if (!onScreen(eye, aim, car + ahead * d + side * across, x, y)) continue;
                s.road += png.mean(static_cast<int>(x) - 3, static_cast<int>(y) - 1,
                                   static_cast<int>(x) + 4, static_cast<int>(y) + 2);
                ++samples;
            }
        }
        EXPECT_GT(samples, 20) << "the road ahead is in the picture";
        s.road /= std::max(samples, 1);
        s.sky = png.mean(0, 0, png.width, 40);
        return s;
    };
    Seen lit = look(on, 0), dark = look(off, 1);
    EXPECT_GT(lit.road, dark.road * 1.4 + 20) << "lit " << lit.road << ", dark " << dark.road;
    EXPECT_NEAR(lit.sky, dark.sky, 4) << "the beams light nothing but what they fall on";
}

}  // namespace
}  // namespace game::test
