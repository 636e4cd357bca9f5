// The result panel as both scenes hold it: the committed "Game Over" scene is what the builder
// makes, and in both scenes the stored outcome picks the panel and the labels read as the
// result screen writes them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/level/hud_camera_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "tests/tools/levelgen/built_game.h"
#include "tools/levelgen/result_panel_builder.h"

namespace levelgen {
namespace {

TEST(ResultPanel, TheBuildsGameOverSceneIsWhatTheBuilderMakes) {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/scenes/Game Over.json");
    std::stringstream built;
    built << in.rdbuf();
    EXPECT_TRUE(built.str() == writeJson(buildGameOverScene()));
}

class Presented : public BuiltGame {
  protected:
    void TearDown() override { EXPECT_EQ(runtime->engine().faultCount(), 0); }

    bool shown(const std::string& path) {
        engine::GameObject* o = runtime->engine().scene().find(path);
        return o && o->activeInHierarchy();
    }
    std::string label(const std::string& path) {
        return runtime->engine().scene().find(path)->getComponent<engine::Text>()->text;
    }
};

const char* const kPanels[] = {"Crash", "TimeUp", "LevelComplete"};

TEST_F(Presented, EachOutcomeShowsItsPanelInBothScenes) {
    struct Case {
        const char* scene;
        const char* outcome;
        const char* panel;
    };
    const Case cases[] = {
        {"Game Over", "Crash", "Crash"},
        {"Game Over", "TimeUp", "TimeUp"},
        {"Game Over", "LevelComplete", "LevelComplete"},
        {"Game Over", "LevelSkipped", nullptr},
        // in "GamePlay" the level driver stores the outcome and shows the panel
        {"GamePlay", "Crash", "Crash"},
        {"GamePlay", "TimeUp", "TimeUp"},
        {"GamePlay", "LevelComplete", "LevelComplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.outcome);
        engine::Engine& e = runtime->engine();
        prefs->setInt("Level", 2);
        prefs->setInt("Vehicle", 1);
        prefs->setString("GameOver", c.outcome);
        prefs->setInt("Earning", 170);
        prefs->setInt("Time", 12);
        ASSERT_TRUE(e.scenes().loadNow(c.scene));
        e.frame(1.0 / 60);
        if (std::string(c.scene) == "GamePlay") {
            auto* driver = e.scene().findFirst<game::HudCameraScript>();
            ASSERT_NE(driver, nullptr);
            EXPECT_FALSE(shown(result::kPanel));
            if (std::string(c.outcome) == "Crash") driver->LevelFailed();
            if (std::string(c.outcome) == "TimeUp") driver->mytime = -1;
            if (std::string(c.outcome) == "LevelComplete") driver->LevelComplete();
        }
        e.frame(1.0 / 60);  // time-up: the frame after the budget ran out
        e.frame(1.0 / 60);  // the result screen starts before its first frame
        EXPECT_TRUE(shown(result::kPanel));
        for (const char* panel : kPanels)
            EXPECT_EQ(shown(std::string(result::kPanel) + "/" + panel),
                      c.panel && std::string(c.panel) == panel)
                << panel;
        if (std::string(c.scene) == "Game Over") {
            EXPECT_EQ(label("Canvas/GameOverPanel/LevelComplete/TimeRow/Time"), " 12 Sec");
            EXPECT_EQ(label("Canvas/GameOverPanel/LevelComplete/EarningRow/Earning"), " $ 170");
        }
    }
}

}  // namespace
}  // namespace levelgen
