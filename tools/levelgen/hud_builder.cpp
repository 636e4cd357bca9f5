#include "tools/levelgen/hud_builder.h"

#include <tuple>

#include "platform/ui/ui_layout.h"
#include "tools/levelgen/result_panel_builder.h"
#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/settings_panel_builder.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

namespace {

using namespace ui;

constexpr const char* kDriverType = "HudCameraScript";
constexpr const char* kPanelColour = "#10182899";

// Reference pixels. Everything in the top band is laid out for the narrowest screen the game
// supports (4:3, 960 reference pixels across): the left corner for the frame-time panel, the
// banner ad's 320 in the middle, the right column of small buttons and readouts.
constexpr float kMargin = 16;
constexpr float kSmall = 84;  // the top row's buttons
constexpr float kSmallStep = kSmall + 12;
constexpr float kRightColumn = 3 * kSmall + 2 * 12;
constexpr float kReadoutTop = kMargin + kSmall + 12;
constexpr float kReadoutWidth = (kRightColumn - 8) / 2;
constexpr float kReadoutHeight = 56;
constexpr float kFeedbackTop = kReadoutTop + kReadoutHeight + 8;
constexpr float kCentreWidth = 220;

// A group of controls pinned to one corner of the screen, which the left-handed layout moves to
// the other side as a whole.
Json group(const std::string& name, const ui::Rect& r) {
    Json o = object(name);
    addComponent(o, rectTransform(r));
    return o;
}

// One half of the split layout: the screen's left or right half below the top band.
Json half(const std::string& name, float from) {
    Json o = object(name);
    Json r = component("RectTransform");
    r["anchorMin"] = vec2(from, hud::kTopBand / engine::CanvasSize::kReferenceHeight);
    r["anchorMax"] = vec2(from + 0.5f, 1);
    r["size"] = vec2(0, 0);
    addComponent(o, r);
    return o;
}

// A wide touch zone of the split layout that holds a driving control.
Json zone(const std::string& name, engine::Vec2 min, engine::Vec2 max, const char* icon,
          const std::string& control) {
    Json o = object(name);
    Json r = component("RectTransform");
    r["anchorMin"] = vec2(min.x, min.y);
    r["anchorMax"] = vec2(max.x, max.y);
    r["size"] = vec2(-12, -12);
    addComponent(o, r);
    // Only the rim: a fill of the whole zone would cost a shaded pixel over half the screen.
    Json rim = image("#ffffff38", 24);
    rim["outline"] = 4;
    addComponent(o, rim);
    Json button = component("Button");
    button["pressedColor"] = "#8fb8ffff";
    button["control"] = control;
    addComponent(o, button);
    Json glyph = object("Icon");
    addComponent(glyph, rectTransform({0.5f, 0.5f, 0, 0, 120, 120}));
    addComponent(glyph, image("#ffffff80", 0, icon, false));
    addChild(o, std::move(glyph));
    return o;
}

Json controls(const std::string& driver) {
    const std::string root = "Canvas/Controls";
    Json o = object("Controls");
    addComponent(o, stretched());
    // The round buttons: steering bottom left, pedals bottom right.
    Json pad = object("ButtonsPad");
    addComponent(pad, stretched());
    Json steer = group("Steering", {0, 1, 40, -40, 350, 160});
    addChild(steer, iconButton("SteerLeft", {0, 0.5f, 0, 0, 160, 160}, "arrow_left", "steer left",
                               driver, kDriverType, ""));
    addChild(steer, iconButton("SteerRight", {1, 0.5f, 0, 0, 160, 160}, "arrow_right",
                               "steer right", driver, kDriverType, ""));
    addChild(pad, std::move(steer));
    Json pedals = group("Pedals", {1, 1, -40, -40, 350, 160});
    addChild(pedals, iconButton("Brake", {0, 0.5f, 0, 0, 160, 160}, "arrow_down", "brake", driver,
                                kDriverType, ""));
    addChild(pedals, iconButton("Accelerate", {1, 0.5f, 0, 0, 160, 160}, "arrow_up", "accelerate",
                                driver, kDriverType, ""));
    addChild(pad, std::move(pedals));
    addChild(o, std::move(pad));
    // The split screen: one half steers (its left part left, its right part right), the
    // other accelerates in its upper part and brakes in its lower one.
    Json split = object("SplitPad");
    split["active"] = false;
    addComponent(split, stretched());
    Json steerHalf = half("SteerHalf", 0);
    addChild(steerHalf, zone("SteerLeft", {0, 0}, {0.5f, 1}, "arrow_left", "steer left"));
    addChild(steerHalf, zone("SteerRight", {0.5f, 0}, {1, 1}, "arrow_right", "steer right"));
    addChild(split, std::move(steerHalf));
    Json pedalHalf = half("PedalHalf", 0.5f);
    addChild(pedalHalf, zone("Accelerate", {0, 0}, {1, 0.55f}, "arrow_up", "accelerate"));
    addChild(pedalHalf, zone("Brake", {0, 0.55f}, {1, 1}, "arrow_down", "brake"));
    addChild(split, std::move(pedalHalf));
    addChild(o, std::move(split));
    // A row in the top-right corner, above the split halves: pause, camera, and the lift that
    // puts the car back on the road (a car under an up arrow, not the circling "again" arrow).
    addChild(o, iconButton("PauseButton", {1, 0, -kMargin, kMargin, kSmall, kSmall}, "pause", "",
                           driver, kDriverType, "pauseFunction"));
    addChild(o, iconButton("CameraButton", {1, 0, -kMargin - kSmallStep, kMargin, kSmall, kSmall},
                           "camera", "", driver, kDriverType, "switchCameraFunction"));
    addChild(o,
             iconButton("ResetButton", {1, 0, -kMargin - 2 * kSmallStep, kMargin, kSmall, kSmall},
                        "lift", "", driver, kDriverType, "ResetCar1"));
    Json layout = component("ControlLayout");
    layout["buttonsPad"] = root + "/ButtonsPad";
    layout["splitPad"] = root + "/SplitPad";
    layout["steering"] = Json::array({root + "/ButtonsPad/Steering"});
    layout["mirrored"] = Json::array({root + "/ButtonsPad/Steering", root + "/ButtonsPad/Pedals",
                                      root + "/SplitPad/SteerHalf", root + "/SplitPad/PedalHalf"});
    addComponent(o, layout);
    return o;
}

}  // namespace

void addCoinAndScorePanels(Json& canvas) {
    // Under the top-right buttons, side by side: the coins (collected coins fly to this panel)
    // and the bonus score; the bonus hits' feedback pops up below them.
    Json coins =
        panel("CoinPanel",
              {1, 0, -kMargin - kReadoutWidth - 8, kReadoutTop, kReadoutWidth, kReadoutHeight},
              kPanelColour, 16);
    Json coin = object("CoinIcon");
    addComponent(coin, rectTransform({0, 0.5f, 10, 0, 38, 38}));
    addComponent(coin, image("#ffcc22ff", 19, nullptr, false));
    addChild(coins, std::move(coin));
    addChild(coins, label("CoinLabel", {0, 0.5f, 54, 0, 76, kReadoutHeight}, "0", 36));
    addChild(canvas, std::move(coins));
    Json score = panel("ScorePanel", {1, 0, -kMargin, kReadoutTop, kReadoutWidth, kReadoutHeight},
                       kPanelColour, 16);
    addChild(score, label("Caption", {0, 0.5f, 8, 0, 62, kReadoutHeight}, "SCORE", 17, "#9fb4d8"));
    addChild(score, label("ScoreLabel", {0, 0.5f, 70, 0, 60, kReadoutHeight}, "0", 28));
    addChild(canvas, std::move(score));
    Json feedback = object("Feedback");
    addComponent(feedback, stretched());
    for (auto [name, value, colour] :
         {std::tuple{"Plus10", "+10", "#7dff7a"}, std::tuple{"Plus20", "+20", "#ffd23a"},
          std::tuple{"Bonus", "+20", "#ff7ae0"}}) {
        Json hit = label(name, {1, 0, -kMargin, kFeedbackTop, kRightColumn, 64}, value, 56, colour);
        hit["active"] = false;
        addChild(feedback, std::move(hit));
    }
    addChild(canvas, std::move(feedback));
}

Json buildHud(const std::string& driver) {
    Json canvas = object("Canvas");
    addComponent(canvas, stretched());

    // Top centre, below the strip the level's top banner ad takes (50 units high), with the
    // share of the driving line behind the car under it. Below them the middle of the screen
    // stays clear down to the thumbs' controls: the guide arrow over the car's roof reaches up
    // to about 136 when it points back, and in the in-car view it lies on the picture there.
    // The top-left corner stays empty for the frame-time panel (F3).
    Json time = panel("TimePanel", {0.5f, 0, 0, 56, kCentreWidth, 56}, kPanelColour, 16);
    addChild(time, label("TimeLabel", {0.5f, 0.5f, 0, 0, kCentreWidth, 56}, "", 40));
    addChild(canvas, std::move(time));
    Json progress = panel("ProgressBar", {0.5f, 0, 0, 118, kCentreWidth, 10}, kPanelColour, 5);
    Json fill = object("Fill");
    addComponent(fill, leftEdge(0));
    addComponent(fill, image("#59d16bff", 5, nullptr, false));
    addChild(progress, std::move(fill));
    addChild(canvas, std::move(progress));
    addCoinAndScorePanels(canvas);
    // Left, below the frame-time corner.
    Json speed = panel("SpeedPanel", {0, 0, kMargin, 162, 180, 56}, kPanelColour, 16);
    addChild(speed, label("SpeedLabel", {0, 0.5f, 10, 0, 100, 56}, "0", 40));
    addChild(speed, label("Unit", {1, 0.5f, -10, 4, 62, 56}, "km/h", 20, "#9fb4d8"));
    addChild(canvas, std::move(speed));
    // The first beat of the countdown; the level driver writes "2", "3" and "GO" after it.
    addChild(canvas, label("GoText", {0.5f, 0.5f, 0, -40, 700, 220}, "1", 180, "#ffd23a"));
    // Left, under the speed: the guide arrow, which then points back, keeps the middle; shown
    // by the level driver's WrongWay.
    Json wrongWay = panel("WrongWay", {0, 0, kMargin, 226, 300, 56}, "#c81e1ee6", 16);
    wrongWay["active"] = false;
    addChild(wrongWay, label("Label", {0.5f, 0.5f, 0, 0, 290, 56}, "WRONG WAY", 40));
    addChild(canvas, std::move(wrongWay));
    Json shown = controls(driver);
    addChild(canvas, std::move(shown));
    addChild(canvas, ui::pauseMenu(driver, kDriverType, kSettingsPanelPath));

    Json failed = panel("LevelFailed", {0.5f, 0.5f, 0, -80, 640, 150}, "#b01c1ce6", 24);
    failed["active"] = false;
    addChild(failed, label("Label", {0.5f, 0.5f, 0, 0, 600, 120}, "LEVEL FAILED", 72));
    addChild(canvas, std::move(failed));

    addChild(canvas, buildResultPanel(false));
    addChild(canvas, buildResultScript(false));
    // Over the pause panel it is opened from; no reset of saved progress in the middle of a drive.
    addChild(canvas, buildSettingsPanel(false));

    addChild(canvas, loading());
    return canvas;
}

}  // namespace levelgen
