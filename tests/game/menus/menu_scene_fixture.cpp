/*
 * Builds the menu scene as JSON text and gives the menu tests an engine that runs it.
 * menuSceneJson splices generated object and path lists into one scene, MenuContent writes it to a
 * temporary folder, and the fixture starts the engine on that folder. A test then calls loadMenu,
 * switches objects on or off by path and lets time pass with run. The components refer to other
 * objects by path, so an object's name, the paths to it and the names used by the fixture's
 * accessors have to change together.
 */
#include "tests/game/menus/menu_scene_fixture.h"

namespace game::test {

namespace {

// childJson lands straight after the active field, so text passed there has to start with its own
// comma. hiddenList("V", 2) gives {"name": "V1", "active": false}, {"name": "V2", "active": false}
// without enclosing brackets, and n = 0 gives empty text.
std::string hiddenList(const std::string& prefix, int n, const std::string& childJson = "") {
    std::string out;
    for (int i = 1; i <= n; ++i) {
        out += (i > 1 ? ", " : "") + std::string(R"({"name": ")") + prefix + std::to_string(i) +
               R"(", "active": false)" + childJson + "}";
    }
    return out;
}

// Numbering starts at 1, as in hiddenList and levelButtons, because these paths name the objects
// built there: pathList("Models", "V", 2) gives "Models/V1", "Models/V2".
std::string pathList(const std::string& parent, const std::string& prefix, int n) {
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += (i > 1 ? ", " : "") + std::string("\"") + parent + "/" + prefix + std::to_string(i) +
               "\"";
    return out;
}

// Level buttons are shown; their first child, the lock icon, shows until a level opens.
std::string levelButtons() {
    std::string out;
    for (int i = 1; i <= 10; ++i)
        out += (i > 1 ? ", " : "") + std::string(R"({"name": "L)") + std::to_string(i) +
               R"(", "components": [{"type": "RectTransform"}, {"type": "Button"}],
                 "children": [{"name": "Lock"}]})";
    return out;
}

}  // namespace

std::string menuSceneJson() {
    // Four components take this same pair, so they share one slider and one text, and the
    // fixture's bar() can read progress whichever of them is loading.
    const std::string loading =
        R"("LoadingBar": "Loading/LoadingBar", "LoadingValue": "Loading/LoadingValue")";
    // Each menu component sits on a different object from its panel, such as Garage and
    // GaragePanel, so opening a menu means switching on both. Of these pairs only Menu and
    // MainMenuPanel start active. The prices stand here twice, as a list and as single fields,
    // with equal values: index 2 and Vehicle3Price are both 900.
    return R"({"objects": [
  {"name": "Menu", "components": [{"type": "AudioSource"},
    {"type": "MainMenu", "Loading": "Loading", "VehicleSelction": "GaragePanel",
     "MainMenupanel": "MainMenuPanel", "vehicleselectionscript": "Garage", "mainmenuscript": "Menu",
     "click": "click", )" +
           loading + R"(, "exitdialoge": "ExitDialog", "RateUsDialog": "RateUsDialog",
     "MainMenuCam": "MainMenuCam", "VehicleCam": "VehicleCam",
     "rateUsUrl": "https://store.example/game", "moreAppsUrl": "https://store.example/maker",
     "socialPageUrl": "https://social.example/maker"}]},
  {"name": "MainMenuPanel"},
  {"name": "ExitDialog", "active": false},
  {"name": "RateUsDialog", "active": false},
  {"name": "MainMenuCam"},
  {"name": "VehicleCam", "active": false},
  {"name": "Loading", "active": false, "children": [
    {"name": "LoadingBar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 100}]},
    {"name": "LoadingValue", "components": [{"type": "Text"}]}]},
  {"name": "Garage", "active": false, "components": [{"type": "AudioSource"},
    {"type": "VehicleSelection", "click": "click", "SettingsClick": "click_soft",
     "totalEarningTxt": "GaragePanel/Cash", "vehiclepricetxt": "GaragePanel/Price",
     "lockedImage": "GaragePanel/Lock", "rightButton": "GaragePanel/Right", "leftButton": "GaragePanel/Left",
     "vehicleList": [)" +
           pathList("Models", "V", 6) + R"(], "vehicles": [)" + pathList("Cards", "C", 6) + R"(],
     "vehicleprice": [0, 300, 900, 1500, 2200, 3000],
     "Vehicle2Price": 300, "Vehicle3Price": 900, "Vehicle4Price": 1500, "Vehicle5Price": 2200, "Vehicle6Price": 3000,
     "unlockDialog": "GaragePanel/UnlockDialog", "insuficientCash": "GaragePanel/CashDialog",
     "vehcicleselectionPanel": "GaragePanel", "vehicleSelectionScript": "Garage",
     "mainMenuPanel": "MainMenuPanel", "mainMenuScript": "Menu",
     "LevelSelectionPanel": "ModePanel", "LevelSelectionScript": "Mode",
     "loading": "Loading", )" +
           loading + R"(, "buyBtn": "GaragePanel/Buy",
     "MainMenuCam": "MainMenuCam", "VehicleCam": "VehicleCam"}]},
  {"name": "GaragePanel", "active": false, "children": [
    {"name": "Cash", "components": [{"type": "Text"}]},
    {"name": "Price", "components": [{"type": "Text", "text": "FREE"}]},
    {"name": "Lock", "active": false}, {"name": "Buy", "active": false},
    {"name": "Left"}, {"name": "Right"},
    {"name": "UnlockDialog", "active": false}, {"name": "CashDialog", "active": false}]},
  {"name": "Models", "children": [)" +
           hiddenList("V", 6) + R"(]},
  {"name": "Cards", "children": [)" +
           hiddenList("C", 6) + R"(]},
  {"name": "Mode", "active": false, "components": [
    {"type": "ModeSelection", "VehicleSelectionScript": "Garage", "VehicleSelectionPanel": "GaragePanel",
     "LevelselectionScript": "Levels", "LevelSelectionPanel": "LevelPanel",
     "ModeSelectionScript": "Mode", "ModeSelectionPanel": "ModePanel", "Loading": "Loading", )" +
           loading + R"(}]},
  {"name": "ModePanel", "active": false},
  {"name": "Levels", "active": false, "components": [{"type": "AudioSource"},
    {"type": "Levelselection", "click": "click",
     "levelButton": [)" +
           pathList("LevelPanel", "L", 10) + R"(], "loading": "Loading",
     "lockDialog": "LevelPanel/LockDialog", "levelSelectionPanel": "LevelPanel",
     "levelSelectionScript": "Levels", "VSPanel": "GaragePanel", "VSSScript": "Garage", )" +
           loading + R"(}]},
  {"name": "LevelPanel", "active": false, "children": [)" +
           levelButtons() + R"(,
    {"name": "LockDialog", "active": false}]}
]})";
}

MenuContent::MenuContent() {
    content.write("scenes/Main Menu.json", menuSceneJson());
    content.write("scenes/GamePlay.json", R"({"objects": [{"name": "Road"}]})");
    content.link("clips", std::string(TEST_CONTENT_DIR) + "/clips");
}

// MenuContent comes before EngineFixture in the list of bases, so the folder is already filled
// when content.path is handed to the engine.
MenuSceneFixture::MenuSceneFixture() : EngineFixture(content.path) {
    registerMenuComponents(registry);
    registry.add<RecordingAds>("RecordingAds");
    engine->scenes().setBuildList({"Main Menu", "GamePlay"});
    // This list and the flag below are static and outlive a fixture, so what one test leaves there
    // would reach the next one in the same process.
    RecordingAds::calls.clear();
    MainMenu::isfirsttimeplay = false;
}

void MenuSceneFixture::loadMenu(bool ads) {
    auto loaded = engine->scenes().loadNow("Main Menu");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // Tests may load the menu several times. The service is persistent, so it is looked for first;
    // otherwise each load would add another one.
    if (ads && !engine->scene().findFirst<RecordingAds>()) {
        engine::GameObject& service = engine->scene().createObject("Ads");
        service.addComponent<RecordingAds>();
        service.setPersistent(true);
    }
}

void MenuSceneFixture::run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: run(1.9) is 114 frames and run(0.2) is 12.
    const int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
}

}  // namespace game::test
