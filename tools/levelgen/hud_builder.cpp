#include "tools/levelgen/hud_builder.h"

#include <tuple>

#include "tools/levelgen/result_panel_builder.h"
#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

namespace {

using namespace ui;

constexpr const char* kDriverType = "HudCameraScript";

Json controls(const std::string& driver) {
    Json o = object("Controls");
    addComponent(o, stretched());
    // Thumbs: steering bottom left, pedals bottom right.
    addChild(o, iconButton("SteerLeft", {0, 1, 40, -40, 160, 160}, "arrow_left", "steer left",
                           driver, kDriverType, ""));
    addChild(o, iconButton("SteerRight", {0, 1, 230, -40, 160, 160}, "arrow_right", "steer right",
                           driver, kDriverType, ""));
    addChild(o, iconButton("Brake", {1, 1, -230, -40, 160, 160}, "arrow_down", "brake", driver,
                           kDriverType, ""));
    addChild(o, iconButton("Accelerate", {1, 1, -40, -40, 160, 160}, "arrow_up", "accelerate",
                           driver, kDriverType, ""));
    addChild(o, iconButton("PauseButton", {1, 0, -24, 24, 96, 96}, "pause", "", driver, kDriverType,
                           "pauseFunction"));
    addChild(o, iconButton("CameraButton", {1, 0, -136, 24, 96, 96}, "camera", "", driver,
                           kDriverType, "switchCameraFunction"));
    addChild(o, iconButton("ResetButton", {1, 0, -248, 24, 96, 96}, "reset", "", driver,
                           kDriverType, "ResetCar1"));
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
    addChild(canvas, ui::pauseMenu(driver, kDriverType));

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
