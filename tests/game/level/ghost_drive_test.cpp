// The best drive of a level is kept and replayed: level 1 driven by the autopilot, then driven
// again with the ghost on, which must retrace the first drive without meeting anything.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/level/final_game_over.h"
#include "game/level/ghost_car.h"
#include "game/level/hud_camera_script.h"
#include "game/level/saved_progress.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "platform/store/saved_blobs.h"
#include "tests/support/temp_dir.h"

namespace game::test {
namespace {

using engine::test::TempDir;

struct Drive {
    std::string error;
    std::vector<engine::Vec3> carAt;  // the car after every frame from GO on
    // The ghost after the same frames: none before its first step, and none at all without one.
    std::vector<std::optional<engine::Vec3>> ghostAt;
    GhostRun recorded;  // what the ghost component recorded
    bool newBest = false;
    bool newBestShown = false;
    bool ghostHasBody = false;  // a collider or a body anywhere in the ghost
    bool ghostBeforeGo = false;
    std::string outcome;
};

Drive failed(std::string why) {
    Drive d;
    d.error = std::move(why);
    return d;
}

// Level 1 with the autopilot until its outcome is stored; saved progress and the data folder
// carry over from one call to the next, as from one game run to the next.
// `duringDrive` runs after each frame from GO on, with the frame's number counted from GO.
Drive driveLevelOne(engine::Prefs& prefs, const std::string& dataDir,
                    const std::function<void(std::size_t)>& duringDrive = {}) {
    Drive d;
    engine::Log log;
    log.setEchoToStderr(false);
    engine::ComponentRegistry registry;
    registerComponents(registry);
    GameRuntime::Options options{TEST_CONTENT_DIR, false, false};
    options.dataDir = dataDir;
    auto runtime = GameRuntime::create(log, prefs, registry, options);
    if (!runtime) return failed(runtime.error());
    engine::Engine& engine = (*runtime)->engine();
    (*runtime)->autopilot().on = true;
    prefs.setString(saved::kGameOver, "");
    if (engine::Status s = engine.scenes().readBuildList(); !s) return failed(s.error());
    if (engine::Status s = engine.scenes().loadNow("GamePlay"); !s) return failed(s.error());
    auto* hud = engine.scene().findFirst<HudCameraScript>();
    auto* ghost = engine.scene().findFirst<GhostCar>();
    if (!hud || !ghost) return failed("GamePlay has no HudCameraScript or no GhostCar");

    std::function<bool(engine::GameObject&)> hasBody = [&](engine::GameObject& o) {
        if (o.getComponent<engine::Collider>() || o.getComponent<engine::Rigidbody>()) return true;
        for (std::size_t i = 0; i < o.childCount(); ++i)
            if (hasBody(*o.child(i))) return true;
        return false;
    };
    for (int frame = 0; frame < 60 * 60 * 5 && prefs.getString(saved::kGameOver).empty(); ++frame) {
        (*runtime)->turn(nullptr);
        if (!hud->countdownOver()) {
            d.ghostBeforeGo = d.ghostBeforeGo || ghost->look() != nullptr;
            continue;
        }
        if (duringDrive) duringDrive(d.carAt.size());
        d.carAt.push_back(hud->Loader->transform().position());
        d.ghostAt.emplace_back();
        if (ghost->look() && ghost->look()->activeInHierarchy()) {
            d.ghostAt.back() = ghost->transform().position();
            d.ghostHasBody = d.ghostHasBody || hasBody(ghost->gameObject());
        }
    }
    // The result screen starts in the frame after the outcome.
    for (int frame = 0; frame < 3; ++frame) (*runtime)->turn(nullptr);
    d.outcome = prefs.getString(saved::kGameOver);
    d.recorded = ghost->recording();
    d.newBest = hud->newBest();
    if (auto* screen = engine.scene().findFirst<FinalGameOver>(); screen && screen->newBest)
        d.newBestShown = screen->newBest->activeInHierarchy();
    return d;
}

TEST(GhostDriveTest, TheBestDriveIsKeptAndItsGhostRetracesItWithoutABody) {
    TempDir data;
    auto prefs = engine::makeMemoryPrefs();
    prefs->setInt(saved::kLevel, 1);
    prefs->setInt(saved::kVehicle, 1);
    prefs->setInt(saved::kSettingsGhost, 1);

    const Drive first = driveLevelOne(*prefs, data.path);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_EQ(first.outcome, "LevelComplete");
    EXPECT_TRUE(first.newBest);
    EXPECT_TRUE(first.newBestShown);
    for (const auto& at : first.ghostAt) ASSERT_FALSE(at);  // nothing to replay yet
    EXPECT_EQ(prefs->getInt(saved::finishedKey(1)), 1);
    EXPECT_EQ(prefs->getInt(saved::bestTimeKey(1)), prefs->getInt(saved::kTime));

    // What reached the disk is what was recorded, to the millimetre.
    engine::Log quiet;
    quiet.setEchoToStderr(false);
    engine::SavedBlobs blobs(data.path, quiet);
    std::optional<std::string> bytes = blobs.load(ghostFileName(1));
    ASSERT_TRUE(bytes);
    std::optional<GhostRun> kept = GhostRun::decode(*bytes);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->poses.size(), first.recorded.poses.size());
    for (std::size_t i = 0; i < kept->poses.size(); ++i)
        ASSERT_LT(glm::distance(kept->poses[i].position, first.recorded.poses[i].position), 0.001f)
            << "step " << i;
    std::printf(
        "level 1: %zu steps recorded, %zu bytes saved\n", kept->poses.size(),
        static_cast<std::size_t>(std::filesystem::file_size(blobs.pathOf(ghostFileName(1)))));

    const Drive second = driveLevelOne(*prefs, data.path);
    ASSERT_TRUE(second.error.empty()) << second.error;
    EXPECT_FALSE(second.ghostBeforeGo);  // the ghost starts at GO
    EXPECT_FALSE(second.ghostHasBody);
    // Frame for frame from GO on, the ghost stands where the first drive's car stood.
    const std::size_t frames = std::min(second.ghostAt.size(), first.carAt.size());
    std::size_t compared = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        if (!second.ghostAt[f]) {
            ASSERT_LT(f, 2u) << "the ghost must run from the first step after GO";
            continue;
        }
        ASSERT_LT(glm::distance(*second.ghostAt[f], first.carAt[f]), 0.002f) << "frame " << f;
        ++compared;
    }
    ASSERT_GT(compared, 600u);
    // The ghost stands where the car drives all along: a body or a trigger of it would push
    // the car or take a coin or checkpoint from it, and the second drive would part from the
    // first, which had no ghost beside it.
    ASSERT_EQ(second.carAt.size(), first.carAt.size());
    for (std::size_t f = 0; f < frames; ++f)
        ASSERT_LT(glm::distance(second.carAt[f], first.carAt[f]), 0.002f) << "frame " << f;
    // The same drive again is no better: no "New best!", one more finish counted.
    EXPECT_FALSE(second.newBest);
    EXPECT_FALSE(second.newBestShown);
    EXPECT_EQ(prefs->getInt(saved::finishedKey(1)), 2);
}

// The settings' switch works within a drive: off, no ghost; switched on, the ghost appears
// where the best drive stood at that moment; off again, it goes.
TEST(GhostDriveTest, TheSettingShowsAndHidesTheGhostWithinADrive) {
    TempDir data;
    auto prefs = engine::makeMemoryPrefs();
    prefs->setInt(saved::kLevel, 1);
    prefs->setInt(saved::kVehicle, 1);
    const Drive first = driveLevelOne(*prefs, data.path);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_EQ(first.outcome, "LevelComplete");
    EXPECT_TRUE(std::filesystem::exists(data.file(ghostFileName(1))));

    constexpr std::size_t kOn = 300, kOff = 900;  // frames from GO
    const Drive second = driveLevelOne(*prefs, data.path, [&](std::size_t frame) {
        if (frame == kOn) prefs->setInt(saved::kSettingsGhost, 1);
        if (frame == kOff) prefs->setInt(saved::kSettingsGhost, 0);
    });
    ASSERT_GT(second.ghostAt.size(), kOff + 60);
    for (std::size_t f = 0; f < second.ghostAt.size(); ++f) {
        SCOPED_TRACE(f);
        // The switch is read at the next physics step, which may come a frame later.
        if (f == kOn || f == kOn + 1 || f == kOff || f == kOff + 1) continue;
        ASSERT_EQ(second.ghostAt[f].has_value(), f > kOn && f < kOff);
        if (!second.ghostAt[f]) continue;
        ASSERT_LT(glm::distance(*second.ghostAt[f], first.carAt[f]), 0.002f);
    }
}

// A reset of saved progress leaves the ghost file on disk, but a level not finished since has
// no best drive: the old ghost must not come back with the setting.
TEST(GhostDriveTest, NoGhostPlaysForALevelNotFinishedSinceAReset) {
    TempDir data;
    auto prefs = engine::makeMemoryPrefs();
    prefs->setInt(saved::kLevel, 1);
    prefs->setInt(saved::kVehicle, 1);
    prefs->setInt(saved::kSettingsGhost, 1);
    const Drive first = driveLevelOne(*prefs, data.path);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_TRUE(std::filesystem::exists(data.file(ghostFileName(1))));

    prefs->setInt(saved::finishedKey(1), 0);  // what the settings' reset writes
    const Drive second = driveLevelOne(*prefs, data.path);
    ASSERT_TRUE(second.error.empty()) << second.error;
    for (const auto& at : second.ghostAt) ASSERT_FALSE(at);
    EXPECT_TRUE(second.newBest);  // the first finish after a reset is the best one
}

// A ghost file that cannot be trusted is kept aside, the level plays without a ghost, and the
// drive that follows is the new best, saved in its place.
TEST(GhostDriveTest, ADamagedGhostFileIsMovedAsideAndReplaced) {
    TempDir data;
    auto prefs = engine::makeMemoryPrefs();
    prefs->setInt(saved::kLevel, 1);
    prefs->setInt(saved::kVehicle, 1);
    prefs->setInt(saved::kSettingsGhost, 1);
    prefs->setInt(saved::finishedKey(1), 1);  // an earlier finish, whose file was damaged since
    const std::string damaged = "GHR1 and then the disk gave up";
    data.write(ghostFileName(1), damaged);

    const Drive d = driveLevelOne(*prefs, data.path);
    ASSERT_TRUE(d.error.empty()) << d.error;
    for (const auto& at : d.ghostAt) ASSERT_FALSE(at);
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(data.path))
        if (e.path().filename().string().rfind(ghostFileName(1) + ".damaged-", 0) == 0)
            aside.push_back(e.path().string());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);

    engine::Log quiet;
    quiet.setEchoToStderr(false);
    std::optional<std::string> bytes = engine::SavedBlobs(data.path, quiet).load(ghostFileName(1));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(GhostRun::decode(*bytes));
}

}  // namespace
}  // namespace game::test
