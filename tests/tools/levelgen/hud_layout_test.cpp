#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/level/hud_camera_script.h"
#include "game/level/saved_progress.h"
#include "game/level/wrong_way.h"
#include "game/settings/game_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/gl/frame_time_overlay.h"
#include "platform/store/prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/tools/levelgen/built_game.h"
#include "tools/levelgen/hud_builder.h"

namespace levelgen {
namespace {

using engine::ScreenRect;

struct Widget {
    std::string name;
    ScreenRect rect;
};

struct Screen {
    const char* name;
    int width, height;
};

// From the narrowest supported shape (4:3) to the widest (21:9), and from the smallest
// supported window to the largest.
constexpr Screen kScreens[] = {
    {"800x480, the smallest phone", 800, 480},
    {"800x600, small 4:3", 800, 600},
    {"1024x768, 4:3", 1024, 768},
    {"1280x720, the reference", 1280, 720},
    {"1920x1080", 1920, 1080},
    {"2560x1080, 21:9", 2560, 1080},
    {"2560x1440, the largest", 2560, 1440},
    {"3440x1440, large 21:9", 3440, 1440},
};

struct Layout {
    const char* name;
    game::ControlScheme scheme;
    bool leftHanded;
};

constexpr Layout kLayouts[] = {
    {"buttons", game::ControlScheme::Buttons, false},
    {"buttons, left-handed", game::ControlScheme::Buttons, true},
    {"split", game::ControlScheme::Split, false},
    {"split, left-handed", game::ControlScheme::Split, true},
};

// The driving screen once GO has gone, with the pop-ups that come and go during a drive shown
// as well (the wrong-way banner, a bonus hit), so they are placed against everything. The three
// bonus hits' labels share one place, so one stands for them.
class HudLayout : public BuiltGame {
  protected:
    void SetUp() override {
        BuiltGame::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(load("GamePlay"));
        for (int i = 0; i < 60 * 5; ++i) runtime->turn(nullptr);
        ASSERT_TRUE(find(hud::kControls).activeSelf()) << "the drive has begun";
        ASSERT_FALSE(find(hud::kGoText).activeSelf());
        // The banner's own rule would hide it again on the next frame.
        runtime->engine().scene().findFirst<game::WrongWay>()->setEnabled(false);
    }

    engine::GameObject& find(const std::string& path) {
        engine::GameObject* o = runtime->engine().scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    void arrange(const Layout& layout, const Screen& screen) {
        prefs->setInt(game::saved::kSettingsControls, static_cast<int>(layout.scheme));
        prefs->setInt(game::saved::kSettingsLeftHanded, layout.leftHanded ? 1 : 0);
        for (const char* pop : {hud::kWrongWay, hud::kPlus10}) find(pop).setActive(true);
        runtime->ui().setScreenSize(screen.width, screen.height);
        // One frame to arrange the controls, the next lays them out where they went.
        runtime->turn(nullptr);
        runtime->turn(nullptr);
    }

    // Every shown widget on the screen layer whose parents draw nothing: a panel with its
    // labels is one widget, a button with its icon another.
    std::vector<Widget> widgets() {
        const engine::UiLayout& layout = runtime->ui().layout();
        std::vector<Widget> out;
        const auto& nodes = layout.nodes();
        for (const engine::UiNode& n : nodes) {
            if (n.elementCount == 0 || n.screen.empty()) continue;
            bool inside = false;
            for (int p = n.parent; p >= 0 && !inside; p = nodes[static_cast<std::size_t>(p)].parent)
                inside = nodes[static_cast<std::size_t>(p)].elementCount > 0;
            if (!inside) out.push_back({n.object->path(), n.screen});
        }
        return out;
    }
};

// Window pixels of a box given in reference pixels of a screen 720 high, scaled by height.
ScreenRect scaled(const Screen& s, float x, float y, float w, float h) {
    float k = static_cast<float>(s.height) / engine::CanvasSize::kReferenceHeight;
    return {x * k, y * k, (x + w) * k, (y + h) * k};
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string describe(const Widget& w) {
    return w.name + " (" + std::to_string(static_cast<int>(w.rect.x0)) + "," +
           std::to_string(static_cast<int>(w.rect.y0)) + " to " +
           std::to_string(static_cast<int>(w.rect.x1)) + "," +
           std::to_string(static_cast<int>(w.rect.y1)) + ")";
}

TEST_F(HudLayout, NoWidgetOverlapsAnotherOrLeavesTheScreenInAnyLayoutAndSize) {
    for (const Layout& layout : kLayouts) {
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(layout.name) + " at " + screen.name);
            arrange(layout, screen);
            std::vector<Widget> shown = widgets();
            // What the screen holds beside the scene's widgets: the level's banner ad at the
            // top centre (320 × 50 reference pixels), the guide arrow's room and the F3 panel's
            // corner.
            const float across =
                static_cast<float>(screen.width) /
                (static_cast<float>(screen.height) / engine::CanvasSize::kReferenceHeight);
            shown.push_back({"banner ad", scaled(screen, (across - 320) / 2, 0, 320, 50)});
            // The middle under the progress bar, down to the top band's end, where the guide
            // arrow over the car's roof reaches when it points back (and where it lies in the
            // in-car view).
            shown.push_back(
                {"guide arrow", scaled(screen, (across - 200) / 2, 132, 200, hud::kTopBand - 132)});
            using engine::gl::FrameTimeOverlay;
            shown.push_back(
                {"F3 panel", scaled(screen, FrameTimeOverlay::kLeft, FrameTimeOverlay::kTop,
                                    FrameTimeOverlay::kWidth, FrameTimeOverlay::kHeight)});
            // The readouts, a pop-up of each kind, the three small buttons and the thumbs' four
            // controls, beside the three boxes above.
            ASSERT_EQ(shown.size(), 17u) << "the driving screen is laid out";
            const ScreenRect window{0, 0, static_cast<float>(screen.width),
                                    static_cast<float>(screen.height)};
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_EQ(shown[i].rect.intersect(window), shown[i].rect)
                    << describe(shown[i]) << " runs off the screen";
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(overlap(shown[i].rect, shown[j].rect))
                        << describe(shown[i]) << " overlaps " << describe(shown[j]);
            }
        }
    }
}

// Driven along the line, the speed reads the car's own in whole km/h and the bar fills with the
// share of the line behind the car, never outside the bar.
TEST_F(HudLayout, TheGaugesFollowTheCarsSpeedAndHowFarAlongTheLineItIs) {
    auto* speed = find(hud::kSpeedLabel).getComponent<engine::Text>();
    auto* fill = find(hud::kProgressFill).getComponent<engine::RectTransform>();
    auto* driver = runtime->engine().scene().findFirst<game::HudCameraScript>();
    auto* drive = driver->Loader->getComponent<engine::DriveController>();
    ASSERT_TRUE(speed && fill && drive);
    const float start = fill->anchorMax.x;
    EXPECT_LT(start, 0.05f) << "at the start of the line";
    runtime->autopilot().on = true;
    float last = start;
    for (int second = 1; second <= 8; ++second) {
        SCOPED_TRACE(second);
        for (int i = 0; i < 60; ++i) runtime->turn(nullptr);
        EXPECT_EQ(
            speed->text,
            std::to_string(static_cast<int>(std::lround(std::abs(drive->forwardSpeed()) * 3.6f))));
        EXPECT_GE(fill->anchorMax.x, last - 0.01f) << "the bar does not run back on the line";
        EXPECT_LE(fill->anchorMax.x, 1.0f);
        last = fill->anchorMax.x;
    }
    EXPECT_GT(std::stoi(speed->text), 30) << "the autopilot is under way";
    EXPECT_GT(last, start + 0.05f) << "the bar has grown";
}

}  // namespace
}  // namespace levelgen
