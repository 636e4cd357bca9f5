/*
 * Builds the JSON for on-screen widgets out of small parts. The component makers return one
 * component with its fields filled in, and the widget makers start an object, attach those
 * components in a set order and nest child objects under it. The pause and loading screens are
 * assembled from the same widgets and come out inactive, so something else has to show them.
 * Buttons carry their action as data, a binding of target, component type and operation, and the
 * pause menu reaches into a finished button by component position.
 */
#include "tools/levelgen/ui_builders.h"

#include "tools/levelgen/scene_objects.h"

namespace levelgen::ui {

// One fraction serves as both anchors and pivot, so the widget keeps a fixed size and its offset
// runs between matching points: with anchor (0.5, 0) and y 30, the widget's top edge lies 30 below
// the parent's top, centred across.
Json rectTransform(const Rect& r) {
    Json c = component("RectTransform");
    c["anchorMin"] = vec2(r.anchorX, r.anchorY);
    c["anchorMax"] = vec2(r.anchorX, r.anchorY);
    c["pivot"] = vec2(r.anchorX, r.anchorY);
    c["position"] = vec2(r.x, r.y);
    c["size"] = vec2(r.width, r.height);
    return c;
}

// The anchors sit on opposite corners of the parent, so the size is what is added to the parent's
// own: zero means an exact fit.
Json stretched() {
    Json c = component("RectTransform");
    c["anchorMin"] = vec2(0, 0);
    c["anchorMax"] = vec2(1, 1);
    c["size"] = vec2(0, 0);
    return c;
}

// Both anchors have x 0, so the width is absolute, while the height follows the parent; the pivot
// on the left edge makes the strip grow rightwards.
Json leftEdge(float width) {
    Json c = component("RectTransform");
    c["anchorMin"] = vec2(0, 0);
    c["anchorMax"] = vec2(0, 1);
    c["pivot"] = vec2(0, 0.5f);
    c["size"] = vec2(width, 0);
    return c;
}

// Optional keys are written just when they differ from the plain case: a null icon, a corner of 0
// or less and a catching image leave theirs out.
Json image(const char* colour, float corner, const char* icon, bool catches) {
    Json c = component("Image");
    c["color"] = colour;
    if (icon) c["icon"] = icon;
    if (corner > 0) c["cornerRadius"] = corner;
    if (!catches) c["raycastTarget"] = false;
    return c;
}

Json text(const std::string& value, float size, const char* colour) {
    Json c = component("Text");
    c["text"] = value;
    c["fontSize"] = size;
    c["color"] = colour;
    return c;
}

Json panel(const std::string& name, const Rect& r, const char* colour, float corner) {
    Json o = object(name);
    addComponent(o, rectTransform(r));
    addComponent(o, image(colour, corner));
    return o;
}

Json label(const std::string& name, const Rect& r, const std::string& value, float size,
           const char* colour) {
    Json o = object(name);
    addComponent(o, rectTransform(r));
    addComponent(o, text(value, size, colour));
    return o;
}

// A round on-screen button with an icon: `control` names the driving control it holds,
// `operation` the operation of the `type` component on `target` it calls (none when empty).
Json iconButton(const std::string& name, const Rect& r, const char* icon,
                const std::string& control, const std::string& target, const std::string& type,
                const std::string& operation) {
    Json o = object(name);
    addComponent(o, rectTransform(r));
    // Half the width as corner radius gives a full circle when the rect is square: 96 by 96 gets
    // 48.
    addComponent(o, image("#20283899", r.width * 0.5f));
    Json button = component("Button");
    button["pressedColor"] = "#8fb8ffff";
    if (!control.empty()) button["control"] = control;
    if (!operation.empty()) button["onClick"] = Json::array({binding(target, type, operation)});
    addComponent(o, button);
    Json glyph = object("Icon");
    addComponent(glyph, stretched());
    // The icon covers the whole button, so it must not catch the pointer itself.
    addComponent(glyph, image("#ffffffe6", 0, icon, false));
    addChild(o, std::move(glyph));
    return o;
}

// The order rect, image, button matters: pauseMenu finds the button as the third component.
Json textButton(const std::string& name, const Rect& r, const std::string& caption,
                const std::string& target, const std::string& type, const std::string& operation,
                const char* colour) {
    Json o = object(name);
    addComponent(o, rectTransform(r));
    addComponent(o, image(colour, 18));
    Json button = component("Button");
    button["onClick"] = Json::array({binding(target, type, operation)});
    addComponent(o, button);
    Json caption_ = object("Label");
    addComponent(caption_, stretched());
    addComponent(caption_, text(caption, 34));
    addChild(o, std::move(caption_));
    return o;
}

Json menuScope(const std::string& back, const std::string& first) {
    Json c = component("MenuScope");
    if (!back.empty()) c["back"] = back;
    if (!first.empty()) c["first"] = first;
    return c;
}

// The focus path below is spelled out in full, so the menu has to hang directly under an object
// named Canvas, and renaming the panel or the resume button means changing it too.
Json pauseMenu(const std::string& target, const std::string& type, const std::string& settings) {
    Json o = object("PauseMenu");
    o["active"] = false;
    addComponent(o, stretched());
    addComponent(o, image("#000000a0"));
    // The level driver answers the back key here: it resumes.
    addComponent(o, menuScope("", "Canvas/PauseMenu/Panel/ResumeButton"));
    Json box = panel("Panel", {0.5f, 0.5f, 0, 0, 520, 570}, "#1a2233f0", 24);
    addChild(box, label("Title", {0.5f, 0, 0, 30, 480, 70}, "PAUSED", 56));
    // Buttons 80 high every 100 leave gaps of 20; the last ends at 510 in the box of 570.
    addChild(box, textButton("ResumeButton", {0.5f, 0, 0, 130, 380, 80}, "RESUME", target, type,
                             "resumeFunction"));
    addChild(box, textButton("RestartButton", {0.5f, 0, 0, 230, 380, 80}, "RESTART", target, type,
                             "restart"));
    addChild(box,
             textButton("MenuButton", {0.5f, 0, 0, 330, 380, 80}, "MENU", target, type, "Menu"));
    Json gear = textButton("SettingsButton", {0.5f, 0, 0, 430, 380, 80}, "SETTINGS", settings,
                           "GameObject", "SetActive", "#46506aff");
    // SetActive needs to be told which state to set, and textButton has no parameter for it, so
    // the argument is added to the first binding of component 2, the button.
    gear["components"][2]["onClick"][0]["arg"] = true;
    addChild(box, std::move(gear));
    addChild(o, std::move(box));
    return o;
}

// With centre anchors the offsets place the middles: the title spans -100 to -20, the bar 22 to 58
// and the percentage 70 to 130, so they stay clear of each other.
Json loading() {
    Json o = object("Loading");
    o["active"] = false;
    addComponent(o, stretched());
    addComponent(o, image("#05070cff"));
    addChild(o, label("Title", {0.5f, 0.5f, 0, -60, 600, 80}, "LOADING", 60));
    Json bar = object("LoadingBar");
    addComponent(bar, rectTransform({0.5f, 0.5f, 0, 40, 700, 36}));
    Json slider = component("Slider");
    slider["minValue"] = 0;
    slider["maxValue"] = 100;
    addComponent(bar, slider);
    addChild(o, std::move(bar));
    addChild(o, label("LoadingValue", {0.5f, 0.5f, 0, 100, 300, 60}, "0%", 40));
    return o;
}

}  // namespace levelgen::ui
