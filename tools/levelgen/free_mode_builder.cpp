/*
 * Builds the free-drive scene as JSON text. The garage is loaded first; its vehicle profiles then
 * go to the scene builder, which joins the manager, chase camera, cars, start pose, map and screen
 * into one object list. These parts refer to each other by path strings, such as the manager's
 * link to the pause menu or a button's link to the manager, so renaming or moving an object means
 * changing the paths that name it. The map helpers share one convention: y is up, the ground's top
 * is at 0 and heading 0 drives towards positive z.
 */
#include "tools/levelgen/free_mode_builder.h"

#include <cmath>

#include "platform/vehicle/vehicle_garage.h"
#include "tools/levelgen/car_builder.h"
#include "tools/levelgen/hud_builder.h"
#include "tools/levelgen/interaction_builder.h"
#include "tools/levelgen/level_builder.h"
#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/settings_panel_builder.h"
#include "tools/levelgen/track.h"
#include "tools/levelgen/ui_builders.h"

namespace levelgen {

namespace {

using engine::Color;
using engine::Vec3;
using namespace ui;

constexpr const char* kManagerType = "FreeModeGameManager";
constexpr float kGroundHalf = 280;  // metres from the centre to each wall
// 45 m in from the wall at z -280 and 20 m before the first coin. The start object gets no
// rotation, so it faces down the middle lane.
constexpr Vec3 kStart{0, 0.4f, -235};

const Color kGround{0.36f, 0.42f, 0.36f, 1};
const Color kRamp{0.92f, 0.55f, 0.16f, 1};
const Color kBowl{0.55f, 0.6f, 0.7f, 1};
const Color kWall{0.7f, 0.72f, 0.76f, 1};
const Color kTable{0.3f, 0.5f, 0.75f, 1};

// A solid deck piece: the cars drive on it, it never dents them.
Json deck(const std::string& name, Vec3 centre, Vec3 euler, Vec3 size, const Color& tint) {
    // The box mesh is stretched by the object's scale, and centre is the middle of the piece, not
    // its top: the ground, 1 m thick at y -0.5, has its top at 0.
    Json o = object(name);
    o["tag"] = "Concrete";
    place(o, centre, euler, size);
    addComponent(o, boxMesh());
    addComponent(o, meshRenderer("", &tint));
    addComponent(o, component("BoxCollider"));
    return o;
}

// A ramp of `length` rising `pitch` degrees along `heading`, its low edge flush with the
// ground at `foot`.
Json ramp(const std::string& name, Vec3 foot, float heading, float length, float pitch, float width,
          const Color& tint = kRamp) {
    // length is measured along the slope, not the ground. Kicker1, 7 m at 16 degrees, covers about
    // 6.7 m of ground and rises about 1.9 m.
    const float p = glm::radians(pitch);
    const float thickness = 0.6f;
    // Starts from the middle of the slope and drops by half the thickness, so that the top face,
    // not the box's centre line, meets the ground. For Kicker1 the centre's height is 0.96 - 0.29,
    // about 0.68 m.
    Vec3 centre = foot + forwardOf(heading) * (length * 0.5f * std::cos(p)) +
                  Vec3(0, length * 0.5f * std::sin(p) - thickness * 0.5f * std::cos(p), 0);
    // The right-hand rotation applies first: the box is pitched about its own x axis, then turned
    // to its heading. Swapping the two would tilt ramps with other headings sideways. The minus
    // sign lifts the far end, at positive z.
    engine::Quat q =
        glm::angleAxis(glm::radians(heading), Vec3(0, 1, 0)) * glm::angleAxis(-p, Vec3(1, 0, 0));
    return deck(name, centre, eulerOf(q), {width, thickness, length}, tint);
}

// A 1.2 m cube with a trigger in place of the BoxCollider the deck pieces carry. The trigger's
// size is in local units, so the object's scale makes it 1.2 m too.
Json smashBox(const std::string& name, Vec3 at) {
    Json o = object(name);
    o["tag"] = "Box";
    place(o, at, {0, 0, 0}, Vec3(1.2f));
    addComponent(o, boxMesh());
    addComponent(o, meshRenderer("wood"));
    addComponent(o, trigger({1, 1, 1}));
    return o;
}

// Raised by 0.03 so that the 0.05 thick slab has its underside 0.005 above the ground; with both
// faces at the same height they would flicker.
Json forcePad(const std::string& name, Vec3 at, float heading, float width) {
    Json o = object(name);
    o["tag"] = "Force";
    place(o, at + Vec3(0, 0.03f, 0), {0, heading, 0}, {width, 0.05f, 4});
    addComponent(o, boxMesh());
    addComponent(o, meshRenderer("force_pad", nullptr, false));
    addComponent(o, trigger({1, 2.0f / 0.05f, 1}));  // 2 m high whatever the thin scale
    return o;
}

// Coins in a line from `from` along `heading`, `gap` metres apart, at a height.
void coinLine(Json& group, int& n, Vec3 from, float heading, int count, float gap,
              float height = 1.2f) {
    // n is the caller's running counter, raised before use, so lines that share it get names that
    // do not repeat. The first coin stands at from itself: 8 coins with a gap of 6 from z -215 end
    // at z -173.
    for (int i = 0; i < count; ++i)
        addChild(
            group,
            coinObject("Coin" + std::to_string(++n),
                       from + forwardOf(heading) * (gap * float(i)) + Vec3(0, height, 0), heading));
}

// Adds 14 boxes: nine in a 3 by 3 bottom layer and five in a cross on top, the corners staying
// empty. Boxes of 1.2 m at a spacing of 1.6 leave gaps of 0.4, and centres at 0.6 and 1.8 rest the
// second layer exactly on the first.
void boxPile(Json& group, int& n, Vec3 centre) {
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) {
            addChild(group, smashBox("Box" + std::to_string(++n),
                                     centre + Vec3(float(x) * 1.6f, 0.6f, float(z) * 1.6f)));
            if (x == 0 || z == 0)
                addChild(group, smashBox("Box" + std::to_string(++n),
                                         centre + Vec3(float(x) * 1.6f, 1.8f, float(z) * 1.6f)));
        }
}

// A bowl of banked segments in a ring: drive in and run round its wall.
Json bowl(Vec3 centre, float radius, int segments) {
    // Each bank is a ramp whose foot lies on the circle and which climbs outwards, so radius is
    // that of the flat floor. A slope of 16 m at 32 degrees puts the rim about 8.5 m up.
    Json o = object("Bowl");
    for (int i = 0; i < segments; ++i) {
        float a = 360.0f * float(i) / float(segments);
        // Each bank's share of the foot circle plus 8 percent, so that neighbours overlap at the
        // foot: 55 m and 28 banks give 12.3 m, widened to 13.3.
        float arc = 2 * 3.14159265f * radius / float(segments) * 1.08f;
        addChild(o, ramp("Bank" + std::to_string(i + 1), centre + forwardOf(a) * radius, a, 16, 32,
                         arc, kBowl));
    }
    return o;
}

// The trigger is 40 m wide and reaches from the ground to 5 m. The posts' inner faces stand at
// 20.1 m from the middle, just outside it, and the banner's lower edge is at 5.7 m, above it.
// Change the width of all of them together.
Json finishGate(Vec3 at) {
    Json o = object("FinishGate");
    place(o, at);
    Json finish = object("Finish");
    finish["tag"] = "Finish";
    place(finish, {0, 2.5f, 0});
    addComponent(finish, trigger({40, 5, 3}));
    addChild(o, std::move(finish));
    addChild(o, decoration("PostL", {-20.5f, 3, 0}, {0.8f, 6, 0.8f}, "finish"));
    addChild(o, decoration("PostR", {20.5f, 3, 0}, {0.8f, 6, 0.8f}, "finish"));
    addChild(o, decoration("Banner", {0, 6.4f, 0}, {42, 1.4f, 0.4f}, "finish"));
    addChild(o, decoration("Line", {0, 0.02f, 0}, {40, 0.02f, 2}, "finish", nullptr, false));
    return o;
}

Json map() {
    Json o = object("Map");
    addChild(o, deck("Ground", {0, -0.5f, 0}, {0, 0, 0}, {2 * kGroundHalf, 1, 2 * kGroundHalf},
                     kGround));
    Json walls = object("Walls");
    // Walls stand at headings 0, 90, 180 and 270, half their 3 m height above the ground. The
    // extra 2 m of length equals their thickness, so they overlap at the corners and leave no
    // opening.
    for (int side = 0; side < 4; ++side) {
        float h = 90.0f * float(side);
        Vec3 at = forwardOf(h) * kGroundHalf + Vec3(0, 1.5f, 0);
        Json wall = deck("Wall" + std::to_string(side + 1), at, {0, h, 0},
                         {2 * kGroundHalf + 2, 3, 2}, kWall);
        addChild(walls, std::move(wall));
    }
    addChild(o, std::move(walls));

    Json ramps = object("Ramps");
    // Down the middle: a pad, a kicker, a long jump over a gap, a table-top.
    addChild(ramps, ramp("Kicker1", {0, 0, -160}, 0, 7, 16, 10));
    // The take-off lip is near z -62.6 at 4.7 m. JumpDown is turned round, so its high edge faces
    // the jump near z -45.6 at 3.7 m: a gap of about 17 m, with a lower and wider landing. The
    // three coins at z -54 to -46 depend on these numbers.
    addChild(ramps, ramp("JumpUp", {0, 0, -80}, 0, 18, 15, 20));
    addChild(ramps, ramp("JumpDown", {0, 0, -28}, 180, 18, 12, 28));
    addChild(ramps, ramp("TableUp", {0, 0, 40}, 0, 16, 12, 32));
    addChild(ramps, deck("Table", {0, 1.33f + 1.2f, 70.3f}, {0, 0, 0}, {32, 2.4f, 28}, kTable));
    addChild(ramps, ramp("TableDown", {0, 0, 100.6f}, 180, 16, 12, 32));
    // A row of kickers on the right, coins over each arc.
    for (int i = 0; i < 4; ++i)
        addChild(ramps, ramp("SideKicker" + std::to_string(i + 1), {150, 0, -150 + 60 * float(i)},
                             0, 6, 20, 8));
    // Back across the left: a long low launch towards the bowl.
    addChild(ramps, ramp("Launch", {-70, 0, 120}, 270, 20, 10, 12));
    addChild(o, std::move(ramps));
    addChild(o, bowl({-160, 0, -20}, 55, 28));

    Json coins = object("Coins");
    // Shared by the coin lines and the bowl's ring below, to keep the coin names unique across the
    // whole group.
    int n = 0;
    coinLine(coins, n, {0, 0, -215}, 0, 8, 6);
    coinLine(coins, n, {0, 0, -54}, 0, 3, 4, 5.5f);  // in the jump's arc
    coinLine(coins, n, {0, 2.4f, 60}, 0, 5, 5);      // along the table
    // Follows the side kickers' 60 m spacing. Each line starts 11 m after a kicker's foot, about
    // 5.4 m past its lip, so the two loops have to move together.
    for (int i = 0; i < 4; ++i) coinLine(coins, n, {150, 0, -139 + 60 * float(i)}, 0, 3, 4, 3.5f);
    // Twelve coins, 30 degrees apart, 7 m outside the foot of the banks. The slope is about 4.4 m
    // high there (7 times the tangent of 32 degrees), so 4.5 keeps them just above it. Adding 90
    // turns each coin's heading along the ring. The centre repeats the one given to the bowl.
    for (int i = 0; i < 12; ++i) {
        float a = 30.0f * float(i);
        addChild(coins,
                 coinObject("Coin" + std::to_string(++n),
                            Vec3(-160, 0, -20) + forwardOf(a) * 62.0f + Vec3(0, 4.5f, 0), a + 90));
    }
    coinLine(coins, n, {-30, 0, 180}, 90, 10, 6);
    addChild(o, std::move(coins));

    Json boxes = object("Boxes");
    int b = 0;
    boxPile(boxes, b, {0, 0, 150});
    boxPile(boxes, b, {150, 0, 120});
    boxPile(boxes, b, {100, 0, 200});
    boxPile(boxes, b, {-160, 0, -20});  // in the bowl's floor
    addChild(o, std::move(boxes));

    // Each pad lies on the run-up to a ramp: 25 m before Kicker1, 30 m before JumpUp and 35 m
    // before the first side kicker.
    Json pads = object("ForcePads");
    addChild(pads, forcePad("ForcePad1", {0, 0, -185}, 0, 10));
    addChild(pads, forcePad("ForcePad2", {0, 0, -110}, 0, 12));
    addChild(pads, forcePad("ForcePad3", {150, 0, -185}, 0, 8));
    addChild(o, std::move(pads));

    addChild(o, finishGate({0, 0, 250}));
    return o;
}

// Makes the object that the screen's buttons address, with its links, its music and the drone
// camera. The links are plain strings; "Canvas/DroneFrame", for instance, has to match the names
// given in the screen functions below.
Json manager(std::size_t vehicles) {
    Json o = object(kFreeDriver);
    Json m = component(kManagerType);
    m["pauseMenu"] = "Canvas/PauseMenu";
    m["OutSideCamera"] = "OutSideCamera";
    m["settingtoggle"] = "Canvas/PauseMenu/Panel/ControlsToggle";
    m["cameradash"] = std::string(kFreeDriver) + "/DroneView";
    m["maincamea"] = "OutSideCamera";
    m["greencam"] = "Canvas/DroneFrame";
    m["blackcam"] = "Canvas/Letterbox";
    m["click"] = "click";
    m["Loading"] = "Canvas/Loading";
    m["BicycleList"] = Json::array();
    m["vehicles"] = Json::array();
    // Both lists get the same paths in garage order, so an index means the same vehicle in either
    // of them and in the Cars object.
    for (std::size_t i = 0; i < vehicles; ++i) {
        m["BicycleList"].push_back(carPath(i));
        m["vehicles"].push_back(carPath(i));
    }
    m["levelstart"] = "Start";
    m["controls"] = "Canvas/Controls";
    m["skybox"] = Json::array({"day_sky", "night_sky"});
    m["modeMusic"] = Json::array({"music_day", "music_night"});
    addComponent(o, m);
    addComponent(o, loopingSound("music_day", Loop::Music, 0.5, true));
    // Rides with the vehicle without turning: a drone's view from high behind the start's
    // heading, looking down on the car and what lies ahead.
    Json drone = object("DroneView");
    drone["tag"] = "MainCamera";
    drone["active"] = false;
    // From 30 m up, a view tilted down by 48 degrees meets the ground about 27 m ahead, 1 m in
    // front of the vehicle's origin. Height, offset and tilt have to change together to keep the
    // car in the middle.
    place(drone, {0, 30, -26}, {48, 0, 0});
    Json camera = component("Camera");
    camera["fov"] = 60;
    // Farther than the map's diagonal of about 792 m, so the far walls are not cut off.
    camera["far"] = 1200;
    addComponent(drone, camera);
    addChild(o, std::move(drone));
    return o;
}

// For buttons that call a manager operation; the empty argument is the driving control, which the
// pedals and steering arrows set instead, leaving the operation empty.
Json managerButton(const std::string& name, const Rect& r, const char* icon,
                   const std::string& operation) {
    return iconButton(name, r, icon, "", kFreeDriver, kManagerType, operation);
}

// An action for an onClick list that shows or hides the object at the target path directly,
// without a manager operation.
Json setActive(const std::string& target, bool shown) {
    return Json{{"target", target},
                {"component", "GameObject"},
                {"operation", "SetActive"},
                {"arg", shown}};
}

// Anchors run from 0 at the left or top to 1 at the right or bottom, so offsets from the right and
// bottom edges are negative. The top-right buttons step by 112: 96 for the button and 16 for the
// gap.
Json controls() {
    Json o = object("Controls");
    addComponent(o, stretched());
    for (auto [name, rect, icon, control] :
         {std::tuple{"SteerLeft", Rect{0, 1, 40, -40, 160, 160}, "arrow_left", "steer left"},
          std::tuple{"SteerRight", Rect{0, 1, 230, -40, 160, 160}, "arrow_right", "steer right"},
          std::tuple{"Brake", Rect{1, 1, -230, -40, 160, 160}, "arrow_down", "brake"},
          std::tuple{"Accelerate", Rect{1, 1, -40, -40, 160, 160}, "arrow_up", "accelerate"}})
        addChild(o, iconButton(name, rect, icon, control, kFreeDriver, kManagerType, ""));
    addChild(o, managerButton("PauseButton", {1, 0, -24, 24, 96, 96}, "pause", "PauseButton"));
    addChild(o, managerButton("CameraButton", {1, 0, -136, 24, 96, 96}, "camera",
                              "switchCameraFunction"));
    addChild(o, managerButton("LiftButton", {1, 0, -248, 24, 96, 96}, "reset", "ResetCar1"));
    Json skip = textButton("SkipButton", {0, 0, 16, 170, 190, 64}, "SKIP", kFreeDriver,
                           kManagerType, "skipLevelButtonClick", "#46506aff");
    // Relies on textButton placing its Button third among the components. The dialog's action
    // joins the manager's operation already in the list.
    skip["components"][2]["onClick"].push_back(setActive("Canvas/SkipDialog", true));
    addChild(o, std::move(skip));
    return o;
}

// Extends the shared pause menu with a row for the screen controls. The ui:: prefix is needed
// because this function hides the shared one of the same name.
Json pauseMenu() {
    Json o = ui::pauseMenu(kFreeDriver, kManagerType, kSettingsPanelPath);
    // Expects the menu's box as the first child and its RectTransform as the first component. box
    // refers into o, so add nothing to o itself while it is in use.
    Json& box = o["children"][0];
    // Makes room for the new row, which starts at 550 and ends at 606.
    box["components"][0]["size"] = vec2(520, 660);
    Json toggle = object("ControlsToggle");
    addComponent(toggle, rectTransform({0.5f, 0, -150, 550, 56, 56}));
    addComponent(toggle, image("#2d6cdfff", 10));
    Json t = component("Toggle");
    t["isOn"] = true;
    t["onValueChanged"] = Json::array({binding(kFreeDriver, kManagerType, "SettingTootgle")});
    addComponent(toggle, t);
    addChild(box, std::move(toggle));
    addChild(box, label("ToggleLabel", {0.5f, 0, 40, 550, 300, 56}, "SCREEN CONTROLS", 26));
    return o;
}

// Starts hidden; SKIP shows it and NO hides it again, each beside a manager operation. YES calls
// only the manager.
Json skipDialog() {
    Json o = object("SkipDialog");
    o["active"] = false;
    addComponent(o, stretched());
    addComponent(o, image("#000000a0"));
    addComponent(o,
                 menuScope("Canvas/SkipDialog/Panel/NoButton", "Canvas/SkipDialog/Panel/NoButton"));
    Json box = panel("Panel", {0.5f, 0.5f, 0, 0, 600, 320}, "#1a2233f8", 24);
    addChild(box, label("Title", {0.5f, 0, 0, 30, 560, 70}, "SKIP THIS DRIVE?", 48));
    addChild(box, label("Ask", {0.5f, 0, 0, 110, 560, 60}, "A skipped drive earns nothing.", 30,
                        "#9fb4d8"));
    Json no = textButton("NoButton", {0.5f, 1, -115, -32, 200, 78}, "NO", kFreeDriver, kManagerType,
                         "skipLevelNoButton", "#46506aff");
    no["components"][2]["onClick"].push_back(setActive("Canvas/SkipDialog", false));
    addChild(box, std::move(no));
    addChild(box, textButton("YesButton", {0.5f, 1, 115, -32, 200, 78}, "YES", kFreeDriver,
                             kManagerType, "skipLevelyesButton", "#c0392bff"));
    addChild(o, std::move(box));
    return o;
}

// The drone view's frame: green corner marks and its name, over black bars top and bottom.
Json droneFrame() {
    Json o = object("DroneFrame");
    o["active"] = false;
    addComponent(o, stretched());
    const char* green = "#39ff88cc";
    for (auto [ax, ay, sx, sy] :
         {std::tuple{0.0f, 0.0f, 1.0f, 1.0f}, std::tuple{1.0f, 0.0f, -1.0f, 1.0f},
          std::tuple{0.0f, 1.0f, 1.0f, -1.0f}, std::tuple{1.0f, 1.0f, -1.0f, -1.0f}}) {
        // Two thin bars form each corner's angle. sx and sy turn the offset of 90 inwards from
        // whichever corner is the anchor, which also keeps the marks clear of the 70 high black
        // bars.
        Json across = object("Mark");
        addComponent(across, rectTransform({ax, ay, sx * 90, sy * 90, 90, 6}));
        addComponent(across, image(green, 0, nullptr, false));
        addChild(o, std::move(across));
        Json down = object("Mark");
        addComponent(down, rectTransform({ax, ay, sx * 90, sy * 90, 6, 90}));
        addComponent(down, image(green, 0, nullptr, false));
        addChild(o, std::move(down));
    }
    addChild(o, label("Name", {0.5f, 0, 0, 84, 400, 44}, "DRONE CAM", 30, "#39ff88"));
    return o;
}

// Each bar is anchored to both side edges, so a width of 0 means the full width of the screen. The
// pivot lies on the same edge as the anchor, which makes the 70 of height grow inwards.
Json letterbox() {
    Json o = object("Letterbox");
    o["active"] = false;
    addComponent(o, stretched());
    for (auto [name, y] : {std::pair{"Top", 0.0f}, std::pair{"Bottom", 1.0f}}) {
        Json bar = object(name);
        Json r = component("RectTransform");
        r["anchorMin"] = vec2(0, y);
        r["anchorMax"] = vec2(1, y);
        r["pivot"] = vec2(0.5f, y);
        r["size"] = vec2(0, 70);
        addComponent(bar, r);
        addComponent(bar, image("#000000ff", 0, nullptr, false));
        addChild(o, std::move(bar));
    }
    return o;
}

// Order matters, as later children lie over earlier ones: the drone frame over its black bars, the
// settings over the pause menu that opens them, and the loading overlay over everything.
Json screen() {
    Json canvas = object("Canvas");
    addComponent(canvas, stretched());
    addChild(canvas, letterbox());
    addChild(canvas, droneFrame());
    addCoinAndScorePanels(canvas);
    addChild(canvas, label("Mode", {0.5f, 0, 0, 16, 420, 60}, "FREE DRIVE", 40, "#ffd23a"));
    addChild(canvas, controls());
    addChild(canvas, pauseMenu());
    addChild(canvas, skipDialog());
    addChild(canvas, buildSettingsPanel(false));
    addChild(canvas, loading());
    return canvas;
}

}  // namespace

// The names "Cars" and "Start" and the garage order are what the manager's paths count on. An
// empty garage still gives a scene, only without cars.
Json buildFreeModeScene(const std::vector<engine::VehicleProfile>& vehicles) {
    Json scene = Json::object();
    scene["objects"].push_back(manager(vehicles.size()));
    scene["objects"].push_back(buildChaseCamera(vehicles.size()));
    Json cars = object("Cars");
    for (std::size_t i = 0; i < vehicles.size(); ++i)
        addChild(cars, buildCar(vehicles[i], i, CarUse::FreeDrive));
    scene["objects"].push_back(std::move(cars));
    Json start = object("Start");
    place(start, kStart);
    scene["objects"].push_back(std::move(start));
    scene["objects"].push_back(map());
    scene["objects"].push_back(screen());
    scene["objects"].push_back(templates());
    return scene;
}

// A garage that fails to load ends the run with its own error, before any part of the scene is
// built.
engine::Result<std::string> generateFreeMode(const std::string& contentDir) {
    auto garage = engine::VehicleGarage::load(contentDir);
    if (!garage) return engine::Result<std::string>::failure(garage.error());
    return writeJson(buildFreeModeScene(garage->vehicles()));
}

}  // namespace levelgen
