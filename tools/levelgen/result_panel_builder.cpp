/*
 * Builds the result screen as two JSON objects, a panel holding what is seen and a script object
 * holding the component that runs it, and also wraps them in a scene of their own. The two are
 * tied by path: the script's fields point at parts of the panel, and the panel's buttons call
 * operations on the script. Renaming or moving a part therefore means changing the matching path
 * in buildResultScript. The crash, time-up, completion and rate-us parts start hidden even when
 * the panel around them is shown.
 */
#include "tools/levelgen/result_panel_builder.h"

#include <string>

#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

namespace {

using namespace ui;

// Used both as the type of the component in buildResultScript and as the type the buttons call, so
// the two can't drift apart.
constexpr const char* kScreenType = "FinalGameOver";
constexpr float kButtonWidth = 200;
constexpr float kButtonHeight = 78;

// Hangs the button from the bottom centre of its panel, with x as the offset from the middle, so
// buttons of one panel share a row. Centres 230 apart leave a gap of 30 between buttons 200 wide.
Json button(const std::string& name, float x, const std::string& caption,
            const std::string& operation, const char* colour = "#2d6cdfff") {
    return textButton(name, {0.5f, 1, x, -32, kButtonWidth, kButtonHeight}, caption,
                      result::kScript, kScreenType, operation, colour);
}

// A failed drive's panel: its title, one line saying why, and the way back.
Json failedPanel(const std::string& name, const std::string& title, const char* titleColour,
                 const std::string& why, const char* colour) {
    // Hidden until chosen: the crash and time-up panels are centred on the same spot and would
    // cover each other.
    Json o = panel(name, {0.5f, 0.5f, 0, 0, 640, 400}, colour, 28);
    o["active"] = false;
    addChild(o, label("Title", {0.5f, 0, 0, 40, 600, 100}, title, 80, titleColour));
    addChild(o, label("Why", {0.5f, 0, 0, 150, 600, 60}, why, 32, "#d8deea"));
    addChild(o, button("MenuButton", -115, "MENU", "mainMenu", "#46506aff"));
    addChild(o, button("RestartButton", 115, "RESTART", "Restart"));
    return o;
}

// The row is called name + "Row" and the value label inside it just name, so "Time" is found at
// "TimeRow/Time". buildResultScript spells out these paths.
Json statRow(const std::string& name, float y, const std::string& caption,
             const std::string& placeholder) {
    Json row = panel(name + "Row", {0.5f, 0, 0, y, 560, 74}, "#0a1a12cc", 18);
    Json left = label("Caption", {0, 0.5f, 24, 0, 240, 74}, caption, 30, "#9fdcb0");
    // Relies on label() putting its text component second. In another order, the alignment would
    // land on the wrong component.
    left["components"][1]["alignment"] = "Left";
    addChild(row, std::move(left));
    // The result screen writes the label with its leading space: " 12 Sec", " $ 170".
    Json value = label(name, {1, 0.5f, -24, 0, 300, 74}, placeholder, 44);
    value["components"][1]["alignment"] = "Right";
    addChild(row, std::move(value));
    return row;
}

Json completePanel() {
    Json o = panel("LevelComplete", {0.5f, 0.5f, 0, 0, 760, 520}, "#12301ef2", 28);
    o["active"] = false;
    addChild(o, label("Title", {0.5f, 0, 0, 30, 720, 100}, "LEVEL COMPLETE", 72, "#7dff7a"));
    // Rows are 74 high and start 90 apart, which leaves 16 between them; a taller row needs the
    // offsets below it moved too.
    addChild(o, statRow("Time", 150, "TIME LEFT", " 0 Sec"));
    addChild(o, statRow("Earning", 240, "CASH EARNED", " $ 0"));
    // Starts hidden inside the completion panel, so showing that panel doesn't announce a record;
    // the script holds this label's path as "newBest".
    Json best = label("NewBest", {0.5f, 0, 0, 322, 600, 56}, "New best!", 42, "#ffd23a");
    best["active"] = false;
    addChild(o, std::move(best));
    addChild(o, button("MenuButton", -230, "MENU", "mainMenu", "#46506aff"));
    addChild(o, button("RestartButton", 0, "RESTART", "Restart", "#46506aff"));
    addChild(o, button("Next", 230, "NEXT", "Next", "#21a650ff"));
    return o;
}

// Paths run from the scene's root: "RateUs" becomes "Canvas/GameOverPanel/RateUs".
std::string inPanel(const std::string& path) { return std::string(result::kPanel) + "/" + path; }

// The outer object stretches over its parent with a half-transparent black, dimming the panel
// behind, and the box with the question sits on top of it.
Json rateDialog() {
    Json o = object("RateUs");
    o["active"] = false;
    addComponent(o, stretched());
    addComponent(o, image("#00000080"));
    Json box = panel("Box", {0.5f, 0.5f, 0, 0, 600, 320}, "#1a2233f8", 24);
    addChild(box, label("Title", {0.5f, 0, 0, 30, 560, 70}, "ENJOYING THE RIDE?", 48));
    addChild(box, label("Ask", {0.5f, 0, 0, 110, 560, 60}, "Rate us in the store.", 30, "#9fb4d8"));
    addChild(box, button("LaterButton", -115, "LATER", "rateuslater", "#46506aff"));
    addChild(box, button("RateButton", 115, "RATE NOW", "rateusnow", "#21a650ff"));
    addChild(o, std::move(box));
    // The question shows over the result panel's buttons: the keys and a controller answer it
    // first, never a button beneath it. The back key is "later".
    addComponent(o, menuScope(inPanel("RateUs/Box/LaterButton"), ""));
    return o;
}

}  // namespace

Json buildResultPanel(bool shown) {
    Json o = object("GameOverPanel");
    // The flag is written only for the hidden case; a shown object simply has no "active" entry
    // here.
    if (!shown) o["active"] = false;
    addComponent(o, stretched());
    addComponent(o, image("#000000b8"));
    addComponent(o, menuScope("", inPanel("LevelComplete/Next")));
    addChild(o, failedPanel("Crash", "CRASHED", "#ff5a5a", "The car is wrecked.", "#3a1420f2"));
    addChild(o, failedPanel("TimeUp", "TIME UP", "#ffb020", "The clock ran out.", "#3a2a10f2"));
    addChild(o, completePanel());
    // Kept last among the children, since the question has to show over the panels added before
    // it.
    addChild(o, rateDialog());
    return o;
}

// Pass the same value as to buildResultPanel, so that the component and the panel it drives start
// in the same state.
Json buildResultScript(bool shown) {
    Json o = object("GameOverScript");
    if (!shown) o["active"] = false;
    addComponent(o, stretched());
    Json screen = component(kScreenType);
    screen["crash"] = inPanel("Crash");
    screen["timeUp"] = inPanel("TimeUp");
    screen["levelComplete"] = inPanel("LevelComplete");
    // This overlay lies outside the result panel, directly under the canvas, so the path is
    // written without inPanel and the surrounding scene has to provide the object.
    screen["loading"] = "Canvas/Loading";
    screen["earningTxt"] = inPanel("LevelComplete/EarningRow/Earning");
    screen["timeTxt"] = inPanel("LevelComplete/TimeRow/Time");
    screen["dialog"] = inPanel("RateUs");
    screen["levelCompleteClip"] = "complete";
    screen["CrashClip"] = "crash";
    screen["next"] = inPanel("LevelComplete/Next");
    screen["newBest"] = inPanel("LevelComplete/NewBest");
    screen["LoadingBar"] = "Canvas/Loading/LoadingBar";
    screen["LoadingValue"] = "Canvas/Loading/LoadingValue";
    addComponent(o, std::move(screen));
    addComponent(o, component("AudioSource"));
    return o;
}

Json buildGameOverScene() {
    Json scene = Json::object();
    Json camera = object("Camera");
    camera["tag"] = "MainCamera";
    Json lens = component("Camera");
    lens["fov"] = 60;
    addComponent(camera, std::move(lens));
    scene["objects"].push_back(std::move(camera));
    // The name is part of the paths in this file, and the panel, script and overlay must be its
    // direct children for those paths to resolve.
    Json canvas = object("Canvas");
    addComponent(canvas, stretched());
    addComponent(canvas, image("#0b0f18ff"));
    addChild(canvas, label("Title", {0.5f, 0, 0, 18, 900, 80}, "GAME OVER", 56, "#9fb4d8"));
    addChild(canvas, buildResultPanel(true));
    addChild(canvas, buildResultScript(true));
    addChild(canvas, loading());
    scene["objects"].push_back(std::move(canvas));
    return scene;
}

// The folder is accepted but not read, which gives this the same signature as generateMainMenu.
engine::Result<std::string> generateGameOver(const std::string& /*contentDir*/) {
    return writeJson(buildGameOverScene());
}

}  // namespace levelgen
