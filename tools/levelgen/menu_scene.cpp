/*
 * Assembles the main menu scene as one JSON tree and turns it into text. generateMainMenu gathers
 * the inputs in a fixed order, garage, then prices, then levels, stopping at the first failure; it
 * hands them to buildMainMenuScene, which collects the root objects from the small builders above
 * it. Objects refer to each other by path strings, so a component's field works only while the
 * object it names keeps its name and parent. Counts travel the same way: the number of vehicles
 * sizes the garage's lists and the number of budgets sizes the level list, and the canvas is built
 * from those same counts.
 */
#include "tools/levelgen/menu_scene.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/vehicle/vehicle_garage.h"
#include "tools/levelgen/car_builder.h"
#include "tools/levelgen/level_description.h"
#include "tools/levelgen/level_list_records.h"
#include "tools/levelgen/menu_panels.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

using engine::Vec3;

// Both cameras aim at this path, so it must follow the nesting showroom() builds: Showroom, then
// Turntable, then Pivot.
constexpr const char* kPivot = "Showroom/Turntable/Pivot";
constexpr float kDeckTop = 0.3f;  // metres: the turntable's deck, where the vehicles stand

// The showroom's vehicle objects are named V1, V2, ... in garage order. Built by appending,
// since GCC 12's optimiser takes the inlined literal-plus-temporary concatenation for an
// overlapping copy and warns.
std::string vehicleName(std::size_t index) {
    std::string name = "V";
    name += std::to_string(index + 1);
    return name;
}

// Must match the nesting in showroom(), which names its objects with the same vehicleName. Index 0
// gives "Showroom/Vehicles/V1".
std::string vehiclePath(std::size_t index) { return "Showroom/Vehicles/" + vehicleName(index); }

// The source names no clip itself; the script added beside it does, in its "click" field.
Json clickSource() { return component("AudioSource"); }

// Takes the component by value and returns it, so a caller can wrap component(...) in one
// expression. The two parameters are the names of the fields to fill, while the paths stored in
// them are fixed.
Json loadingFields(Json c, const char* bar = "LoadingBar", const char* value = "LoadingValue") {
    c[bar] = menu::kLoadingBar;
    c[value] = menu::kLoadingValue;
    return c;
}

// The spelling and case of the keys differ between components ("Loading" here, "loading" in
// garageObject), so a field can't be copied from one builder to another without checking its name.
Json mainMenuObject() {
    Json o = object(menu::kMainMenu);
    addComponent(o, clickSource());
    Json c = loadingFields(component("MainMenu"));
    c["Loading"] = menu::kLoading;
    c["VehicleSelction"] = menu::kGaragePanel;
    c["MainMenupanel"] = menu::kMainPanel;
    c["vehicleselectionscript"] = menu::kGarage;
    c["mainmenuscript"] = menu::kMainMenu;
    c["click"] = "click";
    c["exitdialoge"] = menu::kExitDialog;
    c["RateUsDialog"] = menu::kRateDialog;
    c["MainMenuCam"] = menu::kMainMenuCam;
    c["VehicleCam"] = menu::kVehicleCam;
    addComponent(o, c);
    return o;
}

Json freeDriveObject() {
    Json o = object(menu::kFreeDrive);
    addComponent(o, clickSource());
    Json c = loadingFields(component("FreeDrive"));
    c["click"] = "click";
    c["Loading"] = menu::kLoading;
    addComponent(o, c);
    return o;
}

// Expects one price per vehicle, which loadMenuEconomy has checked. The object starts inactive, as
// do those of the mode and level screens, because the main menu comes first.
Json garageObject(std::size_t vehicles, const MenuEconomy& economy) {
    Json o = object(menu::kGarage);
    o["active"] = false;
    addComponent(o, clickSource());
    Json c = loadingFields(component("VehicleSelection"));
    c["click"] = "click";
    c["SettingsClick"] = "click_soft";
    c["totalEarningTxt"] = menu::kCash;
    c["vehiclepricetxt"] = menu::kPrice;
    c["lockedImage"] = menu::kLock;
    c["rightButton"] = menu::kRight;
    c["leftButton"] = menu::kLeft;
    c["vehicleList"] = Json::array();
    c["vehicles"] = Json::array();
    // The two lists run in parallel: position 1 holds "Showroom/Vehicles/V2" in one and
    // "Canvas/GaragePanel/Cards/Card2" in the other, so they must be filled together and in garage
    // order.
    for (std::size_t i = 0; i < vehicles; ++i) {
        c["vehicleList"].push_back(vehiclePath(i));
        c["vehicles"].push_back(menu::cardPath(i));
    }
    c["vehicleprice"] = economy.vehiclePrices;
    // The prices charged are the prices shown.
    const char* charged[] = {"Vehicle2Price", "Vehicle3Price", "Vehicle4Price", "Vehicle5Price",
                             "Vehicle6Price"};
    // Starts at 1 because the first vehicle is owned from the start and has no field for a charge.
    // The names count from 1 and the prices from 0, so vehiclePrices[1] goes to "Vehicle2Price".
    // The limit of 5 keeps the index inside the five names; with fewer prices the remaining fields
    // are left out.
    for (std::size_t i = 1; i < economy.vehiclePrices.size() && i <= 5; ++i)
        c[charged[i - 1]] = economy.vehiclePrices[i];
    c["unlockDialog"] = menu::kUnlockDialog;
    c["insuficientCash"] = menu::kCashDialog;
    c["vehcicleselectionPanel"] = menu::kGaragePanel;
    c["vehicleSelectionScript"] = menu::kGarage;
    c["mainMenuPanel"] = menu::kMainPanel;
    c["mainMenuScript"] = menu::kMainMenu;
    // The garage hands over to the mode panel, which leads on to the level list.
    c["LevelSelectionPanel"] = menu::kModePanel;
    c["LevelSelectionScript"] = menu::kMode;
    c["loading"] = menu::kLoading;
    c["buyBtn"] = menu::kBuy;
    c["MainMenuCam"] = menu::kMainMenuCam;
    c["VehicleCam"] = menu::kVehicleCam;
    addComponent(o, c);
    return o;
}

// Stands between two screens: it holds the script and panel of the garage behind it and of the
// level list ahead. Unlike its neighbours it has no click sound, so it gets no audio source.
Json modeObject() {
    Json o = object(menu::kMode);
    o["active"] = false;
    Json c = loadingFields(component("ModeSelection"));
    c["VehicleSelectionScript"] = menu::kGarage;
    c["VehicleSelectionPanel"] = menu::kGaragePanel;
    c["LevelselectionScript"] = menu::kLevels;
    c["LevelSelectionPanel"] = menu::kLevelPanel;
    c["ModeSelectionScript"] = menu::kMode;
    c["ModeSelectionPanel"] = menu::kModePanel;
    c["Loading"] = menu::kLoading;
    addComponent(o, c);
    return o;
}

// Builds parallel lists with one entry per level, except "stars", which is flat with three per
// level. Star k of level n is at (n - 1) * 3 + k, so the first star of level 2 is at position 3.
// Levels count from 1 and stars from 0 in the path helpers.
Json levelStars(const std::vector<float>& budgets) {
    Json c = component("LevelStars");
    c["budgets"] = Json::array();
    c["rows"] = Json::array();
    c["stars"] = Json::array();
    c["best"] = Json::array();
    for (std::size_t n = 1; n <= budgets.size(); ++n) {
        c["budgets"].push_back(rounded(budgets[n - 1]));
        c["rows"].push_back(menu::levelStarsPath(n));
        for (std::size_t k = 0; k < 3; ++k) c["stars"].push_back(menu::levelStarPath(n, k));
        c["best"].push_back(menu::levelBestPath(n));
    }
    return c;
}

// The number of levels comes from the budgets alone, so the buttons and the star rows can't differ
// in count.
Json levelsObject(const std::vector<float>& budgets) {
    const std::size_t levels = budgets.size();
    Json o = object(menu::kLevels);
    o["active"] = false;
    addComponent(o, clickSource());
    Json c = loadingFields(component("Levelselection"));
    c["click"] = "click";
    c["levelButton"] = Json::array();
    for (std::size_t n = 1; n <= levels; ++n) c["levelButton"].push_back(menu::levelButtonPath(n));
    c["loading"] = menu::kLoading;
    c["lockDialog"] = menu::kLockDialog;
    c["levelSelectionPanel"] = menu::kLevelPanel;
    c["levelSelectionScript"] = menu::kLevels;
    c["VSPanel"] = menu::kGaragePanel;
    c["VSSScript"] = menu::kGarage;
    addComponent(o, c);
    addComponent(o, levelStars(budgets));
    return o;
}

// Both menu cameras carry the same tag, so cameras() leaves just one of them active at the start.
Json camera(const std::string& name, float fov) {
    Json o = object(name);
    o["tag"] = "MainCamera";
    Json cam = component("Camera");
    cam["fov"] = fov;
    cam["far"] = 400;
    addComponent(o, cam);
    return o;
}

Json cameras() {
    Json all = Json::array();
    // The main menu's backdrop: the showroom turning slowly behind the buttons.
    Json menuCam = camera(menu::kMainMenuCam, 42);
    place(menuCam, {-2.5f, 2.4f, -6.5f});
    Json turn = component("rotatecamera");
    turn["target"] = kPivot;
    turn["speedMod"] = 0.4;
    addComponent(menuCam, turn);
    all.push_back(std::move(menuCam));
    // The garage's: a drag on the screen looks around the vehicle, otherwise it turns by itself.
    Json garageCam = camera(menu::kVehicleCam, 45);
    garageCam["active"] = false;
    // The starting pose agrees with the orbit settings below: 7.5 back matches the distance, and
    // the tilt of 14 lies between the limits 3 and 45. Change them together, or the view may jump
    // when the orbit takes over.
    place(garageCam, {0, 2.6f, -7.5f}, {14, 0, 0});
    Json orbit = component("MouseOrbitScript");
    orbit["target"] = kPivot;
    orbit["distance"] = 7.5;
    orbit["lerpSpeed"] = 6;
    orbit["xSpeed"] = 20;
    orbit["ySpeed"] = 10;
    orbit["yMinLimit"] = 3;
    orbit["yMaxLimit"] = 45;
    addComponent(garageCam, orbit);
    all.push_back(std::move(garageCam));
    return all;
}

// A flat board of the backdrop, stretched to the screen's aspect once at start.
Json board(const std::string& name, Vec3 at, Vec3 size, const char* material, const char* adapter) {
    Json o = decoration(name, at, size, material, nullptr, false);
    addComponent(o, component(adapter));
    return o;
}

Json showroom(const std::vector<engine::VehicleProfile>& vehicles) {
    Json o = object("Showroom");
    // Centred 0.1 below zero and 0.2 thick, so its upper face is at height 0, where the turntable
    // begins.
    addChild(o, decoration("Floor", {0, -0.1f, 0}, {60, 0.2f, 60}, "concrete"));
    Json deck = object("Turntable");
    place(deck, {0, 0, 0});
    Json disc = object("Deck");
    // The centre is raised by half the height, 0.15 for a deck of 0.3, so that a mesh one unit
    // tall reaches from the floor to kDeckTop.
    place(disc, {0, kDeckTop * 0.5f, 0}, {0, 0, 0}, {7.5f, kDeckTop, 7.5f});
    Json mesh = component("MeshFilter");
    mesh["mesh"] = "cylinder";
    addComponent(disc, mesh);
    addComponent(disc, meshRenderer("metal"));
    addChild(deck, std::move(disc));
    // A sibling of the disc, not its child, so the disc's scale of 7.5 by 0.3 doesn't distort the
    // pivot's height of 1.
    Json pivot = object("Pivot");
    place(pivot, {0, 1, 0});
    addChild(deck, std::move(pivot));
    addChild(o, std::move(deck));
    // The backdrop: a wall with a stripe, and two side banners.
    addChild(o, board("BackWall", {0, 4, 13}, {30, 8, 0.2f}, "blue", "Multires"));
    // Each layer stands a little nearer the cameras than the one behind. The wall's face is at 13
    // - 0.1 = 12.9, the stripe spans 12.75 to 12.85 and the banners 12.55 to 12.65, so no two
    // faces share a plane and flicker.
    addChild(o, board("Stripe", {0, 1.2f, 12.8f}, {30, 0.5f, 0.1f}, "yellow", "Multires"));
    addChild(
        o, board("BannerLeft", {-8, 3, 12.6f}, {2.4f, 5, 0.1f}, "orange", "MultiresolutionObject"));
    addChild(
        o, board("BannerRight", {8, 3, 12.6f}, {2.4f, 5, 0.1f}, "orange", "MultiresolutionObject"));
    Json shown = object("Vehicles");
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        Json v = object(vehicleName(i));
        // The vehicles share one spot on the deck, so exactly one may be visible; the first in
        // garage order starts shown.
        v["active"] = i == 0;
        place(v, {0, kDeckTop, 0}, {0, 35, 0});
        Json body = component("MeshFilter");
        body["mesh"] = vehicles[i].bodyMeshName();
        addComponent(v, body);
        addComponent(v, component("MeshRenderer"));
        addBodyParts(v, vehicles[i]);
        addChild(shown, std::move(v));
    }
    addChild(o, std::move(shown));
    return o;
}

// Every earned reward pays the garage's hundred and offers the level list's unlock button.
Json rewardLink() {
    Json o = object("RewardLink");
    Json link = component("RewardLink");
    // The second call is written out in full because it carries an argument, the true that makes
    // the button visible.
    link["onReward"] = Json::array({binding(menu::kGarage, "VehicleSelection", "Givereward"),
                                    Json{{"target", menu::kUnlockLevel},
                                         {"component", "GameObject"},
                                         {"operation", "SetActive"},
                                         {"arg", true}}});
    addComponent(o, link);
    return o;
}

Json music() {
    Json o = object("Music");
    addComponent(o, loopingSound("music_menu", Loop::Music, 0.45, true));
    return o;
}

}  // namespace

engine::Result<MenuEconomy> loadMenuEconomy(const std::string& contentDir, std::size_t vehicles) {
    using R = engine::Result<MenuEconomy>;
    const std::string path = contentDir + "/economy.json";
    std::ifstream in(path);
    if (!in) return R::failure("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: malformed text yields a discarded value, which the
    // next line reports as a failure.
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return R::failure("economy.json: not a JSON object");
    // Refusing unknown keys turns a misspelt field into an error that names it.
    for (const auto& [key, _] : j.items())
        if (key != "vehiclePrices")
            return R::failure("economy.json: unknown field \"" + key + "\"");
    // A missing key gives null, which fails the array check, so absence and a wrong type share one
    // message. The reference keeps the returned temporary alive to the end of the function.
    const Json& prices = j.value("vehiclePrices", Json());
    if (!prices.is_array() || prices.size() != vehicles)
        return R::failure("economy.json: vehiclePrices = " + prices.dump() + ", expected " +
                          std::to_string(vehicles) + " prices, one per vehicle of the garage");
    MenuEconomy out;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        // The type is tested first, so a string or 10.5 is never converted. The range is checked
        // as long long before the narrowing to int below, which a price of up to 1000000000 fits.
        if (!prices[i].is_number_integer() || prices[i].get<long long>() < 0 ||
            prices[i].get<long long>() > 1000000000)
            return R::failure("economy.json: vehiclePrices[" + std::to_string(i) +
                              "] = " + prices[i].dump() + ", expected a whole price from 0");
        out.vehiclePrices.push_back(prices[i].get<int>());
    }
    return out;
}

Json buildMainMenuScene(const std::vector<engine::VehicleProfile>& vehicles,
                        const MenuEconomy& economy, const std::vector<float>& budgets) {
    Json scene = Json::object();
    // "objects" doesn't exist yet; the first push_back turns the null value into an array.
    scene["objects"].push_back(music());
    scene["objects"].push_back(mainMenuObject());
    scene["objects"].push_back(freeDriveObject());
    scene["objects"].push_back(garageObject(vehicles.size(), economy));
    scene["objects"].push_back(modeObject());
    scene["objects"].push_back(levelsObject(budgets));
    scene["objects"].push_back(rewardLink());
    for (Json& cam : cameras()) scene["objects"].push_back(std::move(cam));
    scene["objects"].push_back(showroom(vehicles));
    scene["objects"].push_back(buildMenuCanvas(vehicles, budgets.size()));
    return scene;
}

engine::Result<std::string> generateMainMenu(const std::string& contentDir) {
    using R = engine::Result<std::string>;
    auto garage = engine::VehicleGarage::load(contentDir);
    if (!garage) return R::failure(garage.error());
    // The garage has to be loaded first, since its vehicle count is what the price list is checked
    // against.
    auto economy = loadMenuEconomy(contentDir, garage->vehicles().size());
    if (!economy) return R::failure(economy.error());
    auto levels = loadLevels(contentDir + "/levels");
    if (!levels) return R::failure(levels.error());
    // The checkpoint handler adds this much per checkpoint passed.
    constexpr float kCheckpointBonus = 30;  // seconds
    std::vector<float> budgets;
    for (const LevelDescription& level : *levels) {
        // The track is built just to count its checkpoints, and one that can't be built stops the
        // whole menu.
        auto track = buildLevelTrack(level);
        if (!track) return R::failure(track.error());
        // A level with 60 seconds and 4 checkpoints gets 60 + 30 * 4 = 180. The order of the
        // levels is kept, so budgets[0] belongs to level 1.
        budgets.push_back(level.time +
                          kCheckpointBonus * static_cast<float>(track->checkpoints.size()));
    }
    return writeJson(buildMainMenuScene(garage->vehicles(), *economy, budgets));
}

}  // namespace levelgen
