/*
 * Builds the main menu's whole interface as one JSON tree under a Canvas object. Small helpers
 * make buttons, dialogs and click bindings, the panel functions assemble their own subtrees from
 * them, and buildMenuCanvas hangs the results on the canvas in order. A press is only data here: a
 * target path, a component type and an operation name, so object names and the menu path constants
 * have to agree. Several functions patch a helper's output by child or component index, which
 * makes the order of addChild and addComponent calls something other code depends on.
 */
#include "tools/levelgen/menu_panels.h"

#include <algorithm>

#include "tools/levelgen/level_list_records.h"
#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/settings_panel_builder.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

using ui::Rect;

namespace {

constexpr const char* kBlue = "#2d6cdfff";
constexpr const char* kGreen = "#23a559ff";
constexpr const char* kGrey = "#3a4456ff";
constexpr const char* kPressed = "#b8c8e8ff";
// Alpha a8 is 168 of 255, about two thirds, so the menu still shows dimly behind a dialog.
constexpr const char* kBackdrop = "#000000a8";
constexpr const char* kBox = "#1a2233f2";

// Level buttons on the carousel: 2 world units apart (200 reference pixels), so each one's
// neighbours fall in the carousel's middle ring and the next ones further out.
constexpr float kLevelSpacing = 200;
// 170 out of each 200 step leaves 30 between neighbouring buttons.
constexpr float kLevelSize = 170;

// Makes a Button with exactly one click binding. Callers change `onClick` afterwards: levelPanel
// adds an argument to entry 0 and appends a second binding to the unlock button, while the
// SETTINGS and LATER buttons replace the whole array.
Json press(const std::string& target, const std::string& type, const std::string& operation) {
    Json b = component("Button");
    b["pressedColor"] = kPressed;
    b["onClick"] = Json::array({binding(target, type, operation)});
    return b;
}

// A binding aimed at the object itself rather than at a script on it; `arg` is true to show the
// target and false to hide it.
Json setActive(const std::string& target, bool on) {
    return Json{
        {"target", target}, {"component", "GameObject"}, {"operation", "SetActive"}, {"arg", on}};
}

// A rounded button with a caption and, when given, an icon to the caption's left.
Json button(const std::string& name, const Rect& r, const std::string& caption,
            const std::string& target, const std::string& type, const std::string& operation,
            const char* colour = kBlue, const char* icon = nullptr, float fontSize = 36) {
    // Callers rely on this layout: the rect is component 0, the image 1 and the press 2, and when
    // there is an icon it is child 0, before the label.
    Json o = object(name);
    addComponent(o, ui::rectTransform(r));
    addComponent(o, ui::image(colour, 20));
    addComponent(o, press(target, type, operation));
    if (icon) {
        Json glyph = object("Icon");
        addComponent(glyph, ui::rectTransform({0, 0.5f, 18, 0, r.height * 0.6f, r.height * 0.6f}));
        addComponent(glyph, ui::image("#ffffffff", 0, icon, false));
        addChild(o, std::move(glyph));
    }
    Json label = object("Label");
    // The label takes the width the icon leaves. PLAY is 446 by 112, so the inset is 67.2 + 18 =
    // 85.2 and the label is 360.8 wide, held to the right edge. Without an icon it spans the whole
    // button.
    float inset = icon ? r.height * 0.6f + 18 : 0;
    addComponent(label, ui::rectTransform({1, 0.5f, 0, 0, r.width - inset, r.height}));
    addComponent(label, ui::text(caption, fontSize));
    addChild(o, std::move(label));
    return o;
}

// A square icon button with a small caption under it.
Json iconButton(const std::string& name, const Rect& r, const char* icon,
                const std::string& caption, const std::string& target, const std::string& type,
                const std::string& operation) {
    // Keeps the component order of button(), so that mainMenuPanel can replace the press at index
    // 2.
    Json o = object(name);
    addComponent(o, ui::rectTransform(r));
    // Corners and glyph scale with the width: at 104 wide the radius is 26 and the glyph 57.2,
    // which leaves the foot of a 124-high button to the caption.
    addComponent(o, ui::image("#1a2a48d9", r.width * 0.25f));
    addComponent(o, press(target, type, operation));
    Json glyph = object("Icon");
    addComponent(glyph, ui::rectTransform({0.5f, 0, 0, 12, r.width * 0.55f, r.width * 0.55f}));
    addComponent(glyph, ui::image("#ffffffff", 0, icon, false));
    addChild(o, std::move(glyph));
    addChild(o, ui::label("Caption", {0.5f, 1, 0, -8, r.width - 8, 30}, caption, 20, "#dfe8ff"));
    return o;
}

// A full-screen backdrop that keeps presses from what is behind, with a box in the middle.
Json dialog(const std::string& name, const std::string& title, const std::string& body) {
    Json o = object(name);
    // Starts hidden; showing it is left to whatever raises the dialog.
    o["active"] = false;
    addComponent(o, ui::stretched());
    addComponent(o, ui::image(kBackdrop));
    // Box is the dialog's only child at this point, which dialogBox counts on, and its name is
    // part of the button paths ("/Box/NoButton") that the menu scopes use.
    Json box = ui::panel("Box", {0.5f, 0.5f, 0, 0, 680, 380}, kBox, 28);
    addChild(box, ui::label("Title", {0.5f, 0, 0, 30, 620, 70}, title, 52));
    addChild(box, ui::label("Body", {0.5f, 0, 0, 110, 600, 110}, body, 30, "#c8d4ec"));
    addChild(o, std::move(box));
    return o;
}

// Returns a reference into the dialog, not a copy, so that buttons added through it land in the
// tree. It fits only objects made by dialog(), and must be used before the dialog is moved into
// its parent.
Json& dialogBox(Json& dialog) { return dialog["children"][0]; }

// Unlike the garage, mode and level panels this one is not set inactive, so of the four it is the
// one shown at the start.
Json mainMenuPanel() {
    const std::string mm = menu::kMainMenu;
    Json o = object("MainMenuPanel");
    addComponent(o, ui::stretched());
    // MainMenu answers the back key itself: it holds the exit dialog up.
    addComponent(o, ui::menuScope("", std::string(menu::kMainPanel) + "/PlayButton"));
    // A darker band down the left side keeps the captions readable over the showroom.
    Json shade = object("Shade");
    // Wide enough for the whole column of controls: the big buttons end at 50 + 446 = 496, and so
    // does the fourth small one at 392 + 104.
    addComponent(shade, ui::leftEdge(550));
    addComponent(shade, ui::image("#0a1020a0", 0, nullptr, false));
    addChild(o, std::move(shade));
    addChild(o, ui::label("Title", {0, 0, 30, 40, 490, 100}, "STUNT DRIVE", 74, "#ffd23a"));
    addChild(o, ui::label("Tagline", {0, 0, 30, 134, 490, 40}, "Ten levels. Six cars. One clock.",
                          26, "#c8d4ec"));
    addChild(o, button("PlayButton", {0, 0, 50, 196, 446, 112}, "PLAY", mm, "MainMenu", "Play",
                       kGreen, "play", 56));
    addChild(o, button("FreeDriveButton", {0, 0, 50, 324, 446, 86}, "FREE DRIVE", menu::kFreeDrive,
                       "FreeDrive", "FreeDrive", kBlue, "arrow_up", 38));
    // One small button of the grid. `operation` names a MainMenu operation; an entry that leaves
    // it empty is bound to the settings panel instead.
    struct Small {
        const char* name;
        const char* icon;
        const char* caption;
        const char* operation;
    };
    // Two rows of four under the big buttons, thumb-sized on a phone.
    const Small icons[] = {
        {"RateButton", "star", "RATE", "RateUsLink"},
        {"MoreGamesButton", "arrow_right", "MORE GAMES", "MoreAppsButton"},
        {"SocialButton", "home", "SOCIAL", "FaceBookButton"},
        {"AchievementsButton", "trophy", "AWARDS", "ShowAchievement"},
        {"LeaderboardButton", "check", "SCORES", "ShowLeaderBoard"},
        {"PrivacyButton", "lock", "PRIVACY", "PrivacyButton"},
        {"ExitButton", "close", "EXIT", "Exit"},
        {"SettingsButton", "gear", "SETTINGS", ""},
    };
    for (std::size_t i = 0; i < std::size(icons); ++i) {
        const Small& s = icons[i];
        // i % 4 is the column and i / 4, a whole-number division made before the cast, is the row.
        // EXIT, at i = 6, lands at x = 50 + 228 = 278 and y = 430 + 136 = 566.
        float x = 50 + 114 * static_cast<float>(i % 4);
        float y = 430 + 136 * static_cast<float>(i / 4);
        Json b = iconButton(s.name, {0, 0, x, y, 104, 124}, s.icon, s.caption, mm, "MainMenu",
                            s.operation);
        // Reads the first character, so this tests for an empty string, and `operation` must not
        // be null. Component 2 is the press that iconButton added after the rect and the image.
        if (!*s.operation)
            b["components"][2]["onClick"] = Json::array({setActive(kSettingsPanelPath, true)});
        addChild(o, std::move(b));
    }
    return o;
}

Json rateDialog() {
    Json o = dialog("RateUsDialog", "ENJOYING THE RIDE?",
                    "A rating in the store helps the game reach more drivers.");
    const std::string later = std::string(menu::kRateDialog) + "/Box/LaterButton";
    // The back key stands for LATER, so leaving the dialog that way does the same as the button.
    addComponent(o, ui::menuScope(later, ""));
    addChild(dialogBox(o), button("RateButton", {0.5f, 1, -150, -30, 270, 96}, "RATE",
                                  menu::kMainMenu, "MainMenu", "RateUsButton", kGreen, "star"));
    Json laterButton = button("LaterButton", {0.5f, 1, 150, -30, 270, 96}, "LATER",
                              menu::kRateDialog, "GameObject", "SetActive", kGrey);
    // button() has no parameter for an argument, so the binding it made is replaced by one that
    // carries the `false` SetActive needs.
    laterButton["components"][2]["onClick"] = Json::array({setActive(menu::kRateDialog, false)});
    addChild(dialogBox(o), std::move(laterButton));
    return o;
}

Json exitDialog() {
    Json o = dialog("ExitDialog", "QUIT THE GAME?", "Your cars and levels stay saved.");
    // The back key answers NO, as on any dialog; the press is taken, so MainMenu, which holds
    // the dialog up while the key is down, does not open it again. The focus starts on NO.
    const std::string no = std::string(menu::kExitDialog) + "/Box/NoButton";
    addComponent(o, ui::menuScope(no, no));
    addChild(dialogBox(o), button("YesButton", {0.5f, 1, -150, -30, 270, 96}, "YES",
                                  menu::kMainMenu, "MainMenu", "ExitDialogYesButton", "#c0392bff"));
    // NO goes through MainMenu, not through a plain SetActive as LATER does, because MainMenu is
    // what holds this dialog up.
    addChild(dialogBox(o), button("NoButton", {0.5f, 1, 150, -30, 270, 96}, "NO", menu::kMainMenu,
                                  "MainMenu", "ExitDialogNoButton", kGrey));
    return o;
}

// One line of a vehicle card: a caption 150 wide, then a bar of 142, which together fit the row's
// 300. `value` is the filled share of the bar, with 1 for the best vehicle.
Json statRow(const std::string& name, float y, float value) {
    Json o = object(name);
    addComponent(o, ui::rectTransform({0, 0, 24, y, 300, 36}));
    Json caption = ui::label("Name", {0, 0.5f, 0, 0, 150, 36}, name, 20, "#9fb4d8");
    // Component 1 of a label is its text, after the rect. The caption is set to the left and kept
    // on one line so that the rows line up and a long word does not break.
    caption["components"][1]["alignment"] = "Left";
    caption["components"][1]["wrap"] = false;
    addChild(o, std::move(caption));
    Json bar = object("Bar");
    addComponent(bar, ui::rectTransform({0, 0.5f, 150, 0, 142, 16}));
    Json slider = component("Slider");
    slider["value"] = rounded(value);
    slider["fillColor"] = "#ffd23aff";
    addComponent(bar, slider);
    addChild(o, std::move(bar));
    return o;
}

// Each vehicle's name and its speed, acceleration and handling against the best of the six.
Json vehicleCards(const std::vector<engine::VehicleProfile>& vehicles) {
    // The best figures are gathered in a pass of their own because each bar is a share of them:
    // top speeds of 40 and 50 give SPEED bars of 0.8 and 1. With no vehicles the second loop does
    // not run, so nothing is divided by these zeros.
    float speed = 0, accel = 0, grip = 0;
    for (const auto& v : vehicles) {
        speed = std::max(speed, v.handling.topSpeed);
        // Acceleration is power per mass, and handling is grip times steering angle. The rows
        // further down repeat both formulas and must stay the same as here, or the best vehicle's
        // bar would no longer come to 1.
        accel = std::max(accel, v.handling.power / v.handling.mass);
        grip = std::max(grip, v.handling.grip * v.handling.maxSteerAngle);
    }
    Json o = object("Cards");
    addComponent(o, ui::rectTransform({1, 0, -24, 96, 340, 230}));
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const auto& h = vehicles[i].handling;
        Json card =
            ui::panel("Card" + std::to_string(i + 1), {0, 0, 0, 0, 340, 230}, "#10182ad0", 22);
        // The cards all lie at the same place, so only the first may start active; more than one
        // would overlap.
        card["active"] = i == 0;
        addChild(card, ui::label("Name", {0, 0, 24, 14, 300, 56}, vehicles[i].displayName, 40));
        addChild(card, statRow("SPEED", 86, h.topSpeed / speed));
        addChild(card, statRow("ACCELERATION", 132, h.power / h.mass / accel));
        addChild(card, statRow("HANDLING", 178, h.grip * h.maxSteerAngle / grip));
        addChild(o, std::move(card));
    }
    return o;
}

Json garagePanel(const std::vector<engine::VehicleProfile>& vehicles) {
    const std::string g = menu::kGarage;
    Json o = object("GaragePanel");
    o["active"] = false;
    addComponent(o, ui::stretched());
    const std::string panel = menu::kGaragePanel;
    // The back key presses BACK, and the focus starts on SELECT.
    addComponent(o, ui::menuScope(panel + "/BackButton", panel + "/SelectButton"));
    // Behind every control: a drag anywhere else turns the orbit camera.
    Json pad = object("DragPad");
    addComponent(pad, ui::stretched());
    addComponent(pad, component("EventTrigger"));
    // Has to stay the first child: later children lie over it and get their presses first.
    addChild(o, std::move(pad));
    addChild(o, button("BackButton", {0, 0, 24, 24, 200, 84}, "BACK", g, "VehicleSelection",
                       "BackButtonFun", kGrey, "arrow_left"));
    Json cash = ui::panel("CashPanel", {0.5f, 0, 0, 24, 300, 84}, "#10182ad0", 22);
    Json coin = object("Coin");
    addComponent(coin, ui::rectTransform({0, 0.5f, 16, 0, 54, 54}));
    addComponent(coin, ui::image("#ffcc22ff", 0, "coin", false));
    addChild(cash, std::move(coin));
    addChild(cash, ui::label("Cash", {0, 0.5f, 80, 0, 210, 84}, "0$", 46));
    addChild(o, std::move(cash));
    addChild(o, vehicleCards(vehicles));
    Json left = button("LeftButton", {0.5f, 0.5f, -330, 60, 120, 120}, "", g, "VehicleSelection",
                       "LeftFun", "#1a2a48d9", "arrow_left");
    Json right = button("RightButton", {0.5f, 0.5f, 330, 60, 120, 120}, "", g, "VehicleSelection",
                        "RightFun", "#1a2a48d9", "arrow_right");
    // button() sets its icon 18 from the left edge to make room for a caption. The arrows have
    // none, so the icon's rect, component 0 of child 0, is replaced by a centred one of 80 instead
    // of the usual 60% of 120, which is 72.
    left["children"][0]["components"][0] = ui::rectTransform({0.5f, 0.5f, 0, 0, 80, 80});
    right["children"][0]["components"][0] = ui::rectTransform({0.5f, 0.5f, 0, 0, 80, 80});
    addChild(o, std::move(left));
    addChild(o, std::move(right));
    Json price = ui::panel("PricePanel", {0.5f, 1, 0, -136, 300, 76}, "#10182ad0", 22);
    Json lock = object("Lock");
    // The lock starts hidden, in keeping with the "OWNED" text the price label starts with.
    lock["active"] = false;
    addComponent(lock, ui::rectTransform({0, 0.5f, 18, 0, 52, 52}));
    addComponent(lock, ui::image("#ff6b5bff", 0, "lock", false));
    addChild(price, std::move(lock));
    addChild(price, ui::label("Price", {1, 0.5f, -10, 0, 210, 76}, "OWNED", 42));
    addChild(o, std::move(price));
    // BUY and SELECT name the same operation, NextBtnFun, so the script has to tell from its own
    // state which is meant. BUY starts hidden, SELECT shown.
    Json buy = button("BuyButton", {0.5f, 1, 0, -30, 300, 96}, "BUY", g, "VehicleSelection",
                      "NextBtnFun", "#e08a1eff", "coin");
    buy["active"] = false;
    addChild(o, std::move(buy));
    addChild(o, button("VideoButton", {0, 1, 24, -30, 300, 96}, "+100$", g, "VehicleSelection",
                       "showAd", "#7a3fc8ff", "video"));
    addChild(o, button("SelectButton", {1, 1, -24, -30, 300, 96}, "SELECT", g, "VehicleSelection",
                       "NextBtnFun", kGreen, "check"));
    return o;
}

// Adds the unlock dialog to `canvas` itself but returns the cash dialog, which the caller must add
// or it will be absent from the menu.
Json garageDialogs(Json& canvas) {
    const std::string g = menu::kGarage;
    Json unlock = dialog("UnlockDialog", "BUY THIS CAR?", "The price comes off your cash.");
    const std::string unlockNo = std::string(menu::kUnlockDialog) + "/Box/NoButton";
    // The back key answers NO while the focus starts on YES, unlike the exit dialog, where both
    // are on NO.
    addComponent(unlock,
                 ui::menuScope(unlockNo, std::string(menu::kUnlockDialog) + "/Box/YesButton"));
    addChild(dialogBox(unlock), button("YesButton", {0.5f, 1, -150, -30, 270, 96}, "YES", g,
                                       "VehicleSelection", "UnlockYesFun", kGreen, "check"));
    addChild(dialogBox(unlock), button("NoButton", {0.5f, 1, 150, -30, 270, 96}, "NO", g,
                                       "VehicleSelection", "UnlockNoBtn", kGrey));
    addChild(canvas, std::move(unlock));
    Json cash = dialog("InsufficientCash", "NOT ENOUGH CASH",
                       "Finish levels, or watch a video for 100$ more.");
    const std::string cashOk = std::string(menu::kCashDialog) + "/Box/OkButton";
    addComponent(cash, ui::menuScope(cashOk, cashOk));
    // The same showAd operation as the garage's own video button, offered again where the player
    // finds the cash too low.
    addChild(dialogBox(cash), button("VideoButton", {0.5f, 1, -150, -30, 270, 96}, "+100$", g,
                                     "VehicleSelection", "showAd", "#7a3fc8ff", "video"));
    addChild(dialogBox(cash), button("OkButton", {0.5f, 1, 150, -30, 270, 96}, "OK", g,
                                     "VehicleSelection", "CashOKBtnFun", kGrey));
    return cash;
}

// A large button drawn as a small landscape: a sky-coloured card with a disc in it, then either
// four stars or a strip of ground, and a caption. `operation` is called on the ModeSelection
// component.
Json picture(const std::string& name, const Rect& r, const char* sky, const char* orb,
             const char* caption, const char* operation, bool stars) {
    Json o = object(name);
    addComponent(o, ui::rectTransform(r));
    addComponent(o, ui::image(sky, 28));
    addComponent(o, press(menu::kMode, "ModeSelection", operation));
    Json disc = object("Orb");
    addComponent(disc, ui::rectTransform({0.5f, 0, 0, 50, 130, 130}));
    // A radius of 65, half of the 130 side, rounds the square into a circle.
    addComponent(disc, ui::image(orb, 65, nullptr, false));
    addChild(o, std::move(disc));
    if (stars) {
        // The first entry is spelled as a pair of floats so that the list gets its element type
        // from it; the other braces are converted to that type.
        for (auto [x, y] : {std::pair{-150.0f, 40.0f}, {140, 70}, {-110, 170}, {160, 180}}) {
            Json star = object("Star");
            addComponent(star, ui::rectTransform({0.5f, 0, x, y, 28, 28}));
            addComponent(star, ui::image("#fff6c0ff", 0, "star", false));
            addChild(o, std::move(star));
        }
    } else {
        Json ground = object("Hills");
        // The strip is 70 high and the caption's foot is 80 above the lower edge, so the text
        // stands clear of the ground.
        addComponent(ground, ui::rectTransform({0.5f, 1, 0, 0, r.width, 70}));
        addComponent(ground, ui::image("#4f9a3cff", 0, nullptr, false));
        addChild(o, std::move(ground));
    }
    addChild(o, ui::label("Caption", {0.5f, 1, 0, -80, r.width, 70}, caption, 54));
    return o;
}

Json modePanel() {
    Json o = object("ModePanel");
    o["active"] = false;
    addComponent(o, ui::stretched());
    addComponent(o, ui::image("#0a1020c8"));
    const std::string panel = menu::kModePanel;
    addComponent(o, ui::menuScope(panel + "/BackButton", panel + "/DayButton"));
    addChild(o, ui::label("Title", {0.5f, 0, 0, 40, 900, 90}, "DAY OR NIGHT?", 64));
    // Cards 440 wide centred 250 to either side leave a gap of 60 between DAY and NIGHT.
    addChild(o, picture("DayButton", {0.5f, 0.5f, -250, 40, 440, 360}, "#6fb6ffff", "#ffd23aff",
                        "DAY", "DayMode", false));
    addChild(o, picture("NightButton", {0.5f, 0.5f, 250, 40, 440, 360}, "#18224aff", "#e8ecf8ff",
                        "NIGHT", "NightMode", true));
    addChild(o, button("BackButton", {0, 0, 24, 24, 200, 84}, "BACK", menu::kMode, "ModeSelection",
                       "BackFun", kGrey, "arrow_left"));
    return o;
}

// `levels` must be at least 1: the row's width uses levels - 1 on an unsigned count, and the focus
// starts on the button of level 1.
Json levelPanel(std::size_t levels) {
    const std::string l = menu::kLevels;
    Json o = object("LevelPanel");
    o["active"] = false;
    addComponent(o, ui::stretched());
    addComponent(o, ui::image("#0a1020c8"));
    addComponent(
        o, ui::menuScope(std::string(menu::kLevelPanel) + "/BackButton", menu::levelButtonPath(1)));
    addChild(o, ui::label("Title", {0.5f, 0, 0, 40, 900, 90}, "CHOOSE A LEVEL", 64));
    addChild(o, button("BackButton", {0, 0, 24, 24, 200, 84}, "BACK", l, "Levelselection",
                       "BackButton", kGrey, "arrow_left"));

    Json carousel = object("Carousel");
    Json view = ui::rectTransform({0, 0.5f, 0, 20, 0, 300});
    // Anchors at x = 0 and x = 1 stretch the view across the panel, which is why its own width is
    // 0.
    view["anchorMax"] = vec2(1, 0.5f);
    addComponent(carousel, view);
    Json scroll = component("ScrollView");
    // The scroll view finds what it moves by path, so the Row object's name and place under the
    // carousel must match kLevelRow.
    scroll["content"] = menu::kLevelRow;
    addComponent(carousel, scroll);
    // Padding of half a 16:9 screen at both ends, so the first and the last level can be
    // scrolled to the middle.
    const float pad = 640 - kLevelSize * 0.5f;
    Json row = object("Row");
    // The row spans both paddings, the steps between buttons and one button. For ten levels, with
    // a padding of 555, that is 1110 + 1800 + 170 = 3080; the last button's middle is at 555 +
    // 1800 + 85 = 2440, which is 640 short of the end, as the first one's is from the start.
    Json rowRect = ui::rectTransform(
        {0, 0.5f, 0, 0, 2 * pad + kLevelSpacing * static_cast<float>(levels - 1) + kLevelSize,
         300});
    addComponent(row, rowRect);
    for (std::size_t n = 1; n <= levels; ++n) {
        Json b = object("Level" + std::to_string(n));
        addComponent(b, ui::rectTransform({0, 0.5f, pad + kLevelSpacing * static_cast<float>(n - 1),
                                           0, kLevelSize, kLevelSize}));
        addComponent(b, ui::image(n % 2 ? "#2d6cdfff" : "#2a5cc0ff", 30));
        Json press_ = press(l, "Levelselection", "LoadLevel");
        // The level number goes along as text, counted from 1 like the button names. press() made
        // a single binding, so entry 0 is the one to complete.
        press_["onClick"][0]["arg"] = std::to_string(n);
        addComponent(b, press_);
        // The first child is the lock icon the level list hides once the level is open.
        Json lock = object("Lock");
        addComponent(lock, ui::stretched());
        addComponent(lock, ui::image("#000000a0", 30, nullptr, false));
        Json glyph = object("Icon");
        addComponent(glyph, ui::rectTransform({0.5f, 1, 0, -14, 60, 60}));
        addComponent(glyph, ui::image("#ffd23aff", 0, "lock", false));
        addChild(lock, std::move(glyph));
        addChild(b, std::move(lock));
        addChild(b,
                 ui::label("Number", {0.5f, 0.5f, 0, -14, kLevelSize, 110}, std::to_string(n), 90));
        // Comes after the lock, as the number does, so that the lock stays the first child.
        addLevelRecords(b);
        addChild(row, std::move(b));
    }
    addChild(carousel, std::move(row));
    // A marker fixed in the middle of the carousel. It is a sibling of Row, not a child, so it
    // stays put while the buttons scroll past it, and the snap component takes it as its centre.
    Json centre = object("Centre");
    addComponent(centre, ui::rectTransform({0.5f, 0.5f, 0, 0, 10, 10}));
    addChild(carousel, std::move(centre));
    Json snap = component("ScrollRectSnap");
    snap["btn"] = Json::array();
    // Filled in level order, so entry n - 1 is the button of level n.
    for (std::size_t n = 1; n <= levels; ++n) snap["btn"].push_back(menu::levelButtonPath(n));
    snap["center"] = menu::kCarouselCentre;
    snap["width"] = 1.2;
    snap["Height"] = 1.2;
    snap["speed"] = 10;
    addComponent(carousel, snap);
    addChild(o, std::move(carousel));

    addChild(o, ui::label("Hint", {0.5f, 1, 0, -150, 900, 40}, "Swipe to see every level", 26,
                          "#9fb4d8"));
    // Offered once a rewarded video has paid (the reward link shows it); it takes itself away
    // when used.
    Json unlock = button("UnlockLevelButton", {0.5f, 1, 0, -30, 420, 96}, "OPEN NEXT LEVEL", l,
                         "Levelselection", "unlocklevelbutton", "#7a3fc8ff", "video", 32);
    unlock["active"] = false;
    // Appended, not assigned, so that the press keeps its unlocklevelbutton binding and also hides
    // the button.
    unlock["components"][2]["onClick"].push_back(setActive(menu::kUnlockLevel, false));
    addChild(o, std::move(unlock));
    // Sits inside the level panel, unlike the other dialogs here, which hang from the canvas, so
    // it cannot show while the panel is hidden. It is added last to lie over the carousel.
    Json locked = dialog("LockDialog", "LEVEL LOCKED", "Finish the level before it to open it.");
    const std::string lockOk = std::string(menu::kLockDialog) + "/Box/OkButton";
    addComponent(locked, ui::menuScope(lockOk, lockOk));
    addChild(dialogBox(locked), button("OkButton", {0.5f, 1, 0, -30, 270, 96}, "OK", l,
                                       "Levelselection", "OkButtonClick", kGrey));
    addChild(o, std::move(locked));
    return o;
}

}  // namespace

// `index` counts from 0 like the vehicle list, while card names count from 1: index 2 gives
// "/Card3".
std::string menu::cardPath(std::size_t index) {
    return std::string(kCards) + "/Card" + std::to_string(index + 1);
}

// `level` already counts from 1, so nothing is added to it, unlike in cardPath.
std::string menu::levelButtonPath(std::size_t level) {
    return std::string(kLevelRow) + "/Level" + std::to_string(level);
}

Json buildMenuCanvas(const std::vector<engine::VehicleProfile>& vehicles, std::size_t levels) {
    Json canvas = object("Canvas");
    addComponent(canvas, ui::stretched());
    // Child order is also stacking order: the panels come first, the dialogs over them, then the
    // settings, and the loading screen last so that it covers the rest.
    addChild(canvas, mainMenuPanel());
    addChild(canvas, garagePanel(vehicles));
    addChild(canvas, modePanel());
    addChild(canvas, levelPanel(levels));
    addChild(canvas, rateDialog());
    addChild(canvas, exitDialog());
    // This call has already put the unlock dialog on the canvas; only the cash dialog it returns
    // is left to add.
    Json cashDialog = garageDialogs(canvas);
    addChild(canvas, std::move(cashDialog));
    addChild(canvas, buildSettingsPanel(true, "Main Menu"));
    addChild(canvas, ui::loading());
    return canvas;
}

}  // namespace levelgen
