#include "tools/levelgen/ui_builders.h"

#include "tools/levelgen/scene_objects.h"

namespace levelgen::ui {

Json rectTransform(const Rect& r) {
    Json c = component("RectTransform");
    c["anchorMin"] = vec2(r.anchorX, r.anchorY);
    c["anchorMax"] = vec2(r.anchorX, r.anchorY);
    c["pivot"] = vec2(r.anchorX, r.anchorY);
    c["position"] = vec2(r.x, r.y);
    c["size"] = vec2(r.width, r.height);
    return c;
}

Json stretched() {
    Json c = component("RectTransform");
    c["anchorMin"] = vec2(0, 0);
    c["anchorMax"] = vec2(1, 1);
    c["size"] = vec2(0, 0);
    return c;
}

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
