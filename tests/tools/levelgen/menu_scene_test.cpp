/*
 * Loads the built main menu scene and compares its components with the data they were made from.
 * The fixture loads the scene for each test, which then looks objects up by path and reads their
 * components. The garage and carousel tests check stored fields without running a frame. The level
 * list test needs an order: saved progress is written first, then the panel and its script are
 * switched on, then one frame runs before the labels are read. The price file's loader is tested
 * apart from the scene, on temporary folders.
 */
#include "tools/levelgen/menu_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/level/saved_progress.h"
#include "game/menus/level_stars.h"
#include "game/menus/levelselection.h"
#include "game/menus/vehicle_selection.h"
#include "game/menus/widgets/scroll_rect_snap.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_garage.h"
#include "tests/support/engine_fixture.h"
#include "tests/tools/levelgen/built_game.h"
#include "tools/levelgen/level_list_records.h"
#include "tools/levelgen/menu_panels.h"

namespace levelgen {
namespace {

using engine::GameObject;

// The built scene as the game loads it, every reference resolved by the loader.
class LoadedMainMenu : public BuiltGame {
  protected:
    void SetUp() override {
        BuiltGame::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the load would go on with a half-made runtime.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(load("Main Menu"));
    }

    template <class T>
    T& hidden(const std::string& path) {
        GameObject* o = runtime->engine().scene().find(path);
        // ASSERT macros cannot be used in a function that returns a value, so a wrong path throws
        // instead, and gtest reports the exception as a failure of the running test.
        if (!o) throw std::runtime_error("no object " + path);
        return *o->getComponent<T>();
    }
};

TEST_F(LoadedMainMenu, TheGarageSellsTheSixRealVehiclesAtTheEconomysPrices) {
    auto garage = engine::VehicleGarage::load(TEST_CONTENT_DIR);
    ASSERT_TRUE(garage) << garage.error();
    auto economy = loadMenuEconomy(TEST_CONTENT_DIR, garage->vehicles().size());
    ASSERT_TRUE(economy) << economy.error();
    auto& g = hidden<game::VehicleSelection>("VehicleSelection");
    // Both sizes are asserted before the loop, which indexes up to 5.
    ASSERT_EQ(g.vehicleList.size(), 6u);
    ASSERT_EQ(g.vehicles.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* body = g.vehicleList[i]->getComponent<engine::MeshFilter>();
        ASSERT_NE(body, nullptr);
        // Comparing mesh names index by index also fixes the order: the vehicle at place i in the
        // menu must be the garage's vehicle i, or prices would belong to the wrong car.
        EXPECT_EQ(body->mesh.name, garage->vehicles()[i].bodyMeshName());
        EXPECT_NE(g.vehicleList[i]->findChild("WheelFL"), nullptr);
    }
    EXPECT_EQ(g.vehicleprice, economy->vehiclePrices);
    // The first vehicle has no field here, so the indices are shifted by one: charged[0] is
    // Vehicle2Price and must equal vehiclePrices[1].
    const std::int32_t charged[] = {g.Vehicle2Price, g.Vehicle3Price, g.Vehicle4Price,
                                    g.Vehicle5Price, g.Vehicle6Price};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(charged[i], economy->vehiclePrices[i + 1]) << "shown and charged agree";
}

TEST_F(LoadedMainMenu, TenLevelButtonsEachWithItsLockFirstOnTheCarousel) {
    auto& levels = hidden<game::Levelselection>("Levelselection");
    ASSERT_EQ(levels.levelButton.size(), 10u);
    auto& snap = hidden<game::ScrollRectSnap>("Canvas/LevelPanel/Carousel");
    ASSERT_EQ(snap.btn.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 1);
        engine::Button& b = *levels.levelButton[i];
        // Addresses are compared, so the carousel and the level selection must hold the very same
        // buttons in the same order.
        EXPECT_EQ(snap.btn[i].get(), &b);
        ASSERT_GT(b.transform().childCount(), 0u);
        // The lock has to be the first child; having it somewhere under the button is not enough.
        EXPECT_EQ(b.transform().child(0)->gameObject().name(), "Lock");
        ASSERT_EQ(b.onClick.size(), 1u);
        EXPECT_EQ(b.onClick[0].operation, "LoadLevel");
        // The level number is stored as text, "1" for index 0, and std::get throws if the argument
        // holds another type.
        EXPECT_EQ(std::get<std::string>(b.onClick[0].arg), std::to_string(i + 1));
    }
}

// Opening the level list shows each finished level's stars and best drive from saved
// progress, against the whole budget the generator wrote (level 1: 47 s and one checkpoint).
TEST_F(LoadedMainMenu, TheLevelListShowsStarsAndBestDrivesOfFinishedLevels) {
    auto& stars = hidden<game::LevelStars>("Levelselection");
    ASSERT_EQ(stars.budgets.size(), 10u);
    EXPECT_FLOAT_EQ(stars.budgets[0], 47 + 30);
    struct Case {
        int level, finished, timeLeft, coins;
        int stars;  // gold ones shown; 0: the row is hidden
        const char* best;
    };
    // Levels 3 and 4 save the same zero time and coins, so only the finished count separates "0 s
    // left, 0 coins" from an empty label. Level 1's count of 2 shows that finishing more than once
    // still counts as finished.
    const Case cases[] = {
        {1, 2, 30, 12, 3, "30 s left, 12 coins"},  // 39% of 77 s
        {2, 1, 21, 1, 2, "21 s left, 1 coin"},     // 20% of 105 s
        {3, 1, 0, 0, 1, "0 s left, 0 coins"},      // finished on the last second
        {4, 0, 0, 0, 0, ""},                       // never finished
    };
    for (const Case& c : cases) {
        prefs->setInt(game::saved::finishedKey(c.level), c.finished);
        prefs->setInt(game::saved::bestTimeKey(c.level), c.timeLeft);
        prefs->setInt(game::saved::bestCoinsKey(c.level), c.coins);
    }
    // Both objects are needed: the stars script sits on "Levelselection", while the rows lie under
    // the panel and would not be active in the hierarchy with it off.
    runtime->engine().scene().find("Canvas/LevelPanel")->setActive(true);
    runtime->engine().scene().find("Levelselection")->setActive(true);
    runtime->engine().frame(1.0 / 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string button = menu::levelButtonPath(static_cast<std::size_t>(c.level));
        EXPECT_EQ(runtime->engine().scene().find(button + "/Stars")->activeInHierarchy(),
                  c.stars > 0);
        for (std::size_t k = 0; k < 3; ++k) {
            const engine::Color shown =
                hidden<engine::Image>(menu::levelStarPath(static_cast<std::size_t>(c.level), k))
                    .color;
            // Stars count from 0, so a level with 2 has k = 0 and 1 earned and k = 2 missing. For
            // level 4 all three must have the missing colour even though their row is hidden.
            const engine::Color want = static_cast<int>(k) < c.stars ? stars.earned : stars.missing;
            EXPECT_EQ(shown.a, want.a) << "star " << k;
            EXPECT_EQ(shown.r, want.r) << "star " << k;
        }
        EXPECT_EQ(hidden<engine::Text>(button + "/Best").text, c.best);
    }
}

TEST(MenuEconomy, ThePricesFileIsCheckedWhole) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* error;
    };
    // The misspelt field comes beside a complete, valid price list, so the unknown name alone must
    // be enough to refuse the file.
    const Case cases[] = {
        {"no file", nullptr, "cannot read"},
        {"not an object", "[1, 2]", "economy.json: not a JSON object"},
        {"a price short", R"({"vehiclePrices": [0, 1, 2]})",
         "economy.json: vehiclePrices = [0,1,2], expected 4 prices, one per vehicle of the garage"},
        {"negative", R"({"vehiclePrices": [0, 1, -2, 3]})",
         "economy.json: vehiclePrices[2] = -2, expected a whole price from 0"},
        {"fraction", R"({"vehiclePrices": [0, 1.5, 2, 3]})",
         "economy.json: vehiclePrices[1] = 1.5, expected a whole price from 0"},
        {"a misspelt field", R"({"vehiclePrices": [0, 1, 2, 3], "vehicelPrices": []})",
         "economy.json: unknown field \"vehicelPrices\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so the case with null text finds no economy.json left by
        // another.
        engine::test::TempDir dir;
        if (c.text) std::ofstream(dir.path + "/economy.json") << c.text;
        // The 4 stands for the garage's vehicle count, which is why a list of three prices is one
        // short.
        auto got = loadMenuEconomy(dir.path, 4);
        ASSERT_FALSE(got);
        EXPECT_NE(got.error().find(c.error), std::string::npos) << got.error();
    }
    engine::test::TempDir dir;
    std::ofstream(dir.path + "/economy.json") << R"({"vehiclePrices": [0, 10, 20, 30]})";
    auto good = loadMenuEconomy(dir.path, 4);
    ASSERT_TRUE(good) << good.error();
    // The leading 0 is kept as a valid price, the lowest one allowed.
    EXPECT_EQ(good->vehiclePrices, (std::vector<int>{0, 10, 20, 30}));
}

}  // namespace
}  // namespace levelgen
