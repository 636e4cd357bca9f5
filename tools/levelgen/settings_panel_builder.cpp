/*
 * Builds the settings panel as a JSON object tree: a hidden full-size root that carries the
 * panel's component, and a box inside it with the sliders and buttons. The two sides are joined by
 * path strings: the component is told where its sliders and captions are, and the buttons name the
 * panel's path, component type and an operation to call. Renaming an object here therefore means
 * changing the path that points at it. The reset button and its dialog are added only on request.
 */
#include "tools/levelgen/settings_panel_builder.h"

#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

namespace {

using ui::Rect;

// Both the type of the component on the root and the one each button names as its target, so the
// two must stay equal.
constexpr const char* kType = "SettingsPanel";
constexpr const char* kChoice = "#2d6cdfff";
constexpr const char* kGrey = "#46506aff";

// Only for objects inside the box; the reset dialog is the box's sibling and builds its own path.
std::string inBox(const std::string& name) {
    return std::string(kSettingsPanelPath) + "/Box/" + name;
}

// The name becomes part of the path: "Sound" gives "SoundRow/Slider". Any name other than "Sound"
// gets the caption MUSIC.
Json slider(const std::string& name, float y) {
    Json row = object(name + "Row");
    addComponent(row, ui::rectTransform({0.5f, 0, 0, y, 820, 56}));
    Json caption = ui::label("Caption", {0, 0.5f, 0, 0, 220, 56},
                             name == "Sound" ? "SOUND" : "MUSIC", 32, "#c8d4ec");
    // Relies on the label's text being its second component, after the rectangle.
    caption["components"][1]["alignment"] = "Left";
    addChild(row, std::move(caption));
    Json bar = object("Slider");
    addComponent(bar, ui::rectTransform({1, 0.5f, 0, 0, 580, 30}));
    Json s = component("Slider");
    s["minValue"] = 0;
    s["maxValue"] = 1;
    s["value"] = 1;
    s["interactable"] = true;
    s["fillColor"] = "#ffd23aff";
    s["handleColor"] = "#ffffffff";
    addComponent(bar, s);
    addChild(row, std::move(bar));
    return row;
}

// A choice: a button whose caption says the choice and steps to the next one when pressed.
Json choice(const std::string& name, float column, float row, const std::string& operation,
            const char* colour = kChoice) {
    // Columns are -1 and 1, not 0 and 1: they put buttons 420 wide at -220 and 220, leaving 20
    // between them. Rows step by 96 for a height of 80, so row 2 sits at 250 + 192 = 442.
    return ui::textButton(name, {0.5f, 0, column * 220, 250 + row * 96, 420, 80}, "",
                          kSettingsPanelPath, kType, operation, colour);
}

Json resetDialog() {
    const std::string path = std::string(kSettingsPanelPath) + "/ResetDialog";
    Json o = object("ResetDialog");
    o["active"] = false;
    addComponent(o, ui::stretched());
    addComponent(o, ui::image("#000000b0"));
    // KEEP fills both roles, so the back key declines the reset.
    addComponent(o, ui::menuScope(path + "/Box/NoButton", path + "/Box/NoButton"));
    Json box = ui::panel("Box", {0.5f, 0.5f, 0, 0, 680, 380}, "#2a1a22f8", 28);
    addChild(box, ui::label("Title", {0.5f, 0, 0, 30, 620, 70}, "RESET PROGRESS?", 52));
    addChild(box,
             ui::label("Body", {0.5f, 0, 0, 110, 600, 110},
                       "Cash, cars and open levels start again. Settings stay.", 30, "#c8d4ec"));
    addChild(box, ui::textButton("YesButton", {0.5f, 1, -150, -30, 270, 90}, "RESET",
                                 kSettingsPanelPath, kType, "ConfirmReset", "#c0392bff"));
    addChild(box, ui::textButton("NoButton", {0.5f, 1, 150, -30, 270, 90}, "KEEP",
                                 kSettingsPanelPath, kType, "CancelReset", kGrey));
    addChild(o, std::move(box));
    return o;
}

}  // namespace

Json buildSettingsPanel(bool offerReset, const std::string& sceneAfterReset) {
    Json o = object("SettingsPanel");
    o["active"] = false;
    addComponent(o, ui::stretched());
    addComponent(o, ui::image("#000000b8"));
    // The back key closes the panel (and first its reset question, which has its own scope).
    addComponent(o, ui::menuScope(inBox("CloseButton"), inBox("SoundRow/Slider")));
    addComponent(o, component("AudioSource"));
    Json c = component(kType);
    // These paths repeat the names given to the rows and buttons below.
    c["soundSlider"] = inBox("SoundRow/Slider");
    c["musicSlider"] = inBox("MusicRow/Slider");
    c["qualityText"] = inBox("QualityButton/Label");
    c["frameCapText"] = inBox("FrameCapButton/Label");
    c["controlsText"] = inBox("ControlsButton/Label");
    c["leftHandedText"] = inBox("LeftHandedButton/Label");
    c["ghostText"] = inBox("GhostButton/Label");
    c["click"] = "click";
    // Written under the same flag as the button and the dialog, so the path is present only when
    // the dialog is.
    if (offerReset) c["resetDialog"] = std::string(kSettingsPanelPath) + "/ResetDialog";
    if (!sceneAfterReset.empty()) c["sceneAfterReset"] = sceneAfterReset;
    addComponent(o, c);

    Json box = ui::panel("Box", {0.5f, 0.5f, 0, 0, 960, 660}, "#1a2233f2", 28);
    addChild(box, ui::label("Title", {0.5f, 0, 0, 20, 900, 70}, "SETTINGS", 56));
    addChild(box, slider("Sound", 100));
    addChild(box, slider("Music", 166));
    addChild(box, choice("QualityButton", -1, 0, "NextQuality"));
    addChild(box, choice("FrameCapButton", 1, 0, "NextFrameCap"));
    addChild(box, choice("ControlsButton", -1, 1, "NextControls"));
    addChild(box, choice("LeftHandedButton", 1, 1, "ToggleLeftHanded"));
    addChild(box, choice("GhostButton", -1, 2, "ToggleGhost"));
    if (offerReset) {
        Json reset = choice("ResetButton", 1, 2, "AskReset", "#8a2a2aff");
        // The choices start with empty captions whose labels the component knows by path; this
        // button has no such path, so its caption is written here, into the text component of its
        // first child.
        reset["children"][0]["components"][1]["text"] = "RESET PROGRESS";
        addChild(box, std::move(reset));
    }
    addChild(box, ui::textButton("CloseButton", {0.5f, 1, 0, -24, 320, 80}, "BACK",
                                 kSettingsPanelPath, kType, "Close", kGrey));
    addChild(o, std::move(box));
    if (offerReset) addChild(o, resetDialog());
    return o;
}

}  // namespace levelgen
