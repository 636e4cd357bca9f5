#include "game/settings/settings_keeper.h"

#include <gtest/gtest.h>

#include "game/level/saved_progress.h"
#include "platform/render/render.h"
#include "platform/render/render_backend.h"
#include "platform/store/prefs.h"
#include "tests/game/settings/settings_world.h"

namespace game::testing {
namespace {

// A window's renderer whose every frame took `work` milliseconds, as the loop reports it.
class TimedBackend : public engine::RenderBackend {
  public:
    TimedBackend(engine::Render& render, double work) : m_render(render), m_work(work) {}
    void drawFrame() override {
        m_render.stats().objectsDrawn = 40;
        m_render.stats().busyMilliseconds = m_work;
    }
    bool saveScreenshotPng(const std::string& /*path*/) override { return false; }

  private:
    engine::Render& m_render;
    double m_work;
};

const char* kScene = R"([{"name": "Settings", "components": [{"type": "SettingsKeeper"}]}])";

class SettingsKeeperTest : public SettingsWorld {
  protected:
    void TearDown() override {
        render->attachBackend(nullptr);
        SettingsWorld::TearDown();
    }
    // Frames enough to settle and measure, and one more.
    void runFirstStart() {
        frame(SettingsKeeper::kSettleFrames + SettingsKeeper::kMeasuredFrames + 2);
    }
};

TEST_F(SettingsKeeperTest, AutoQualityMeasuresTheFirstStartStoresItsPickAndAppliesIt) {
    struct Case {
        const char* name;
        double work;  // milliseconds a frame
        int picked;   // 1 low to 3 high
        bool shadows;
    };
    const Case cases[] = {
        // A quick machine keeps every shadow.
        {"quick", 5, 3, true},
        // One that needs more than a 60 Hz frame drops them.
        {"slow", 24, 1, false},
    };
    load(kScene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setInt(saved::kSettingsQualityAuto, 0);  // as before the first start's pick
        TimedBackend backend(*render, c.work);
        render->attachBackend(&backend);
        runFirstStart();
        EXPECT_EQ(prefs->getInt(saved::kSettingsQualityAuto), c.picked);
        EXPECT_EQ(render->settings().shadows, c.shadows);
        render->attachBackend(nullptr);
    }
}

TEST_F(SettingsKeeperTest, NothingIsMeasuredUnderAChosenTierOrHeadless) {
    prefs->setInt(saved::kSettingsQuality, 2);
    TimedBackend backend(*render, 30);
    render->attachBackend(&backend);
    load(kScene);
    runFirstStart();
    EXPECT_EQ(prefs->getInt(saved::kSettingsQualityAuto), 0);
    EXPECT_EQ(render->settings().shadowMapSize, 1024) << "the chosen medium, applied at start";
    render->attachBackend(nullptr);
    prefs->setInt(saved::kSettingsQuality, 0);
    runFirstStart();
    EXPECT_EQ(prefs->getInt(saved::kSettingsQualityAuto), 0) << "no window, nothing to time";
}

}  // namespace
}  // namespace game::testing
