#include "tools/levelgen/hud_builder.h"

#include <tuple>

#include "tools/levelgen/result_panel_builder.h"
#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

namespace {

using namespace ui;

constexpr const char* kDriverType = "HudCameraScript";

// A round on-screen button with an icon: `control` names the driving control it holds,
// `operation` the level driver's operation it calls.
Json iconButton(const std::string& name, const Rect& r, const char* icon,
                const std::string& control, const std::string& driver,
                const std::string& operation) {
    Json o = object(name);
    addComponent(o, rectTransform(r));
    addComponent(o, image("#20283899", r.width * 0.5f));
    Json button = component("Button");
    button["pressedColor"] = "#8fb8ffff";
    if (!control.empty()) button["control"] = control;
    if (!operation.empty())
        button["onClick"] = Json::array({binding(driver, kDriverType, operation)});
    addComponent(o, button);
    Json glyph = object("Icon");
    addComponent(glyph, stretched());
    addComponent(glyph, image("#ffffffe6", 0, icon, false));
    addChild(o, std::move(glyph));
    return o;
}

Json controls(const std::string& driver) {
    Json o = object("Controls");
    addComponent(o, stretched());
    // Thumbs: steering bottom left, pedals bottom right.
    addChild(o, iconButton("SteerLeft", {0, 1, 40, -40, 160, 160}, "arrow_left", "steer left",
                           driver, ""));
    addChild(o, iconButton("SteerRight", {0, 1, 230, -40, 160, 160}, "arrow_right", "steer right",
                           driver, ""));
    addChild(o,
             iconButton("Brake", {1, 1, -230, -40, 160, 160}, "arrow_down", "brake", driver, ""));
    addChild(o, iconButton("Accelerate", {1, 1, -40, -40, 160, 160}, "arrow_up", "accelerate",
                           driver, ""));
    addChild(o, iconButton("PauseButton", {1, 0, -24, 24, 96, 96}, "pause", "", driver,
                           "pauseFunction"));
    addChild(o, iconButton("CameraButton", {1, 0, -136, 24, 96, 96}, "camera", "", driver,
                           "switchCameraFunction"));
    addChild(o,
             iconButton("ResetButton", {1, 0, -248, 24, 96, 96}, "reset", "", driver, "ResetCar1"));
    return o;
}

Json pauseMenu(const std::string& driver) {
    Json o = object("PauseMenu");
    o["active"] = false;
    addComponent(o, stretched());
    addComponent(o, image("#000000a0"));
    Json box = panel("Panel", {0.5f, 0.5f, 0, 0, 520, 470}, "#1a2233f0", 24);
    addChild(box, label("Title", {0.5f, 0, 0, 30, 480, 70}, "PAUSED", 56));
    addChild(box, textButton("ResumeButton", {0.5f, 0, 0, 130, 380, 80}, "RESUME", driver,
                             kDriverType, "resumeFunction"));
    addChild(box, textButton("RestartButton", {0.5f, 0, 0, 230, 380, 80}, "RESTART", driver,
                             kDriverType, "restart"));
    addChild(box, textButton("MenuButton", {0.5f, 0, 0, 330, 380, 80}, "MENU", driver, kDriverType,
                             "Menu"));
    addChild(o, std::move(box));
    return o;
}

}  // namespace

Json buildHud(const std::string& driver) {
    Json canvas = object("Canvas");
    addComponent(canvas, stretched());

    Json time = panel("TimePanel", {0.5f, 0, 0, 16, 260, 72}, "#10182899", 20);
    addChild(time, label("TimeLabel", {0.5f, 0.5f, 0, 0, 260, 72}, "", 48));
    addChild(canvas, std::move(time));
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
    // The first beat of the countdown; the level driver writes "2", "3" and "GO" after it.
    addChild(canvas, label("GoText", {0.5f, 0.5f, 0, -40, 700, 220}, "1", 180, "#ffd23a"));
    Json shown = controls(driver);
    addChild(canvas, std::move(shown));
    addChild(canvas, pauseMenu(driver));

    Json failed = panel("LevelFailed", {0.5f, 0.5f, 0, -80, 640, 150}, "#b01c1ce6", 24);
    failed["active"] = false;
    addChild(failed, label("Label", {0.5f, 0.5f, 0, 0, 600, 120}, "LEVEL FAILED", 72));
    addChild(canvas, std::move(failed));

    addChild(canvas, buildResultPanel(false));
    addChild(canvas, buildResultScript(false));

    addChild(canvas, loading());
    return canvas;
}

}  // namespace levelgen
