#include "tools/levelgen/hud_builder.h"

#include <tuple>

#include "tools/levelgen/result_panel_builder.h"
#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/settings_panel_builder.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

namespace {

using namespace ui;

constexpr const char* kDriverType = "HudCameraScript";

// A group of controls pinned to one corner of the screen, which the left-handed layout moves to
// the other side as a whole.
Json group(const std::string& name, const ui::Rect& r) {
    Json o = object(name);
    addComponent(o, rectTransform(r));
    return o;
}

// One half of the split layout: the lower three quarters of the screen's left or right half.
Json half(const std::string& name, float from) {
    Json o = object(name);
    Json r = component("RectTransform");
    r["anchorMin"] = vec2(from, 0.25f);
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
    addComponent(o, image("#ffffff14", 24));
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
    // Drawn over the split halves, so their presses reach them first.
    addChild(o, iconButton("PauseButton", {1, 0, -24, 24, 96, 96}, "pause", "", driver, kDriverType,
                           "pauseFunction"));
    addChild(o, iconButton("CameraButton", {1, 0, -136, 24, 96, 96}, "camera", "", driver,
                           kDriverType, "switchCameraFunction"));
    addChild(o, iconButton("ResetButton", {1, 0, -248, 24, 96, 96}, "reset", "", driver,
                           kDriverType, "ResetCar1"));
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
    // Top left: the coins (collected coins fly to this corner) and the bonus score below.
    Json coins = panel("CoinPanel", {0, 0, 16, 16, 190, 72}, "#10182899", 20);
    Json coin = object("CoinIcon");
    addComponent(coin, rectTransform({0, 0.5f, 14, 0, 46, 46}));
    addComponent(coin, image("#ffcc22ff", 23, nullptr, false));
    addChild(coins, std::move(coin));
    addChild(coins, label("CoinLabel", {0, 0.5f, 70, 0, 110, 72}, "0", 44));
    addChild(canvas, std::move(coins));
    Json score = panel("ScorePanel", {0, 0, 16, 98, 190, 56}, "#10182899", 18);
    addChild(score, label("Caption", {0, 0.5f, 12, 0, 80, 56}, "SCORE", 22, "#9fb4d8"));
    addChild(score, label("ScoreLabel", {0, 0.5f, 92, 0, 90, 56}, "0", 34));
    addChild(canvas, std::move(score));
    Json feedback = object("Feedback");
    addComponent(feedback, stretched());
    for (auto [name, value, colour] :
         {std::tuple{"Plus10", "+10", "#7dff7a"}, std::tuple{"Plus20", "+20", "#ffd23a"},
          std::tuple{"Bonus", "+20", "#ff7ae0"}}) {
        Json hit = label(name, {0.5f, 0, 0, 110, 300, 90}, value, 72, colour);
        hit["active"] = false;
        addChild(feedback, std::move(hit));
    }
    addChild(canvas, std::move(feedback));
}

Json buildHud(const std::string& driver) {
    Json canvas = object("Canvas");
    addComponent(canvas, stretched());

    // Top centre, below the strip the level's top banner ad takes (50 units high).
    Json time = panel("TimePanel", {0.5f, 0, 0, 64, 260, 72}, "#10182899", 20);
    addChild(time, label("TimeLabel", {0.5f, 0.5f, 0, 0, 260, 72}, "", 48));
    addChild(canvas, std::move(time));
    addCoinAndScorePanels(canvas);
    // The first beat of the countdown; the level driver writes "2", "3" and "GO" after it.
    addChild(canvas, label("GoText", {0.5f, 0.5f, 0, -40, 700, 220}, "1", 180, "#ffd23a"));
    // Bottom centre, between the thumbs' buttons, clear of the guide arrow above the car;
    // shown by the level driver's WrongWay.
    Json wrongWay = panel("WrongWay", {0.5f, 1, 0, -70, 440, 96}, "#c81e1ee6", 22);
    wrongWay["active"] = false;
    addChild(wrongWay, label("Label", {0.5f, 0.5f, 0, 0, 420, 90}, "WRONG WAY", 60));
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
