/*
 * Presses the Manager component's buttons by calling its methods directly, once with local game
 * services running and once without. The effects are read from three places: the captured log, the
 * view the services want shown, as the UI system draws it, and the list of reports sent.
 */
#include "game/ads/manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/ads/game_service_ids.h"
#include "platform/input/input.h"
#include "platform/services/local_game_services.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace game::test {
namespace {

struct ManagerButtons : engine::test::CoreFixture {
    engine::Input input;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::LocalGameServices> services;
    // The engine is given a pointer to this, not a copy, so it has to live as long as the scene
    // that may look it up.
    GameServiceIds ids{"a1", "a10", "board"};
    Manager* manager = nullptr;

    ManagerButtons() {
        // The type is registered before the engine is made and the component added.
        registry.add<Manager>("Manager");
        makeEngine();
        ui = std::make_unique<engine::UiSystem>(*engine, input);
        manager = &engine->scene().createObject("Buttons").addComponent<Manager>();
        log.clearCaptured();  // the UI's font line
    }
    // Derived members are destroyed before the base class's engine, so the scene is taken down
    // here, while the UI, the services and the ids still exist.
    ~ManagerButtons() override { engine->destroyScene(); }

    // Called by a test that wants the services; the other leaves this out. The catalog's ids match
    // those in `ids`, so the buttons ask for entries that exist.
    void startServices() {
        auto records = engine::ServicesRecords::inMemory();
        ASSERT_TRUE(records.ok());
        services = std::make_unique<engine::LocalGameServices>(
            *engine,
            engine::GameServicesCatalog{{{"a1", "First", "One"}, {"a10", "All", "Ten"}},
                                        {{"board", "Top"}}},
            std::move(*records));
        engine->provide<GameServiceIds>(&ids);
    }
    // Empty when no view is open, so a button that opens nothing fails the title checks.
    std::string shownTitle() {
        auto view = services->view();
        return view ? ui->overlay(*view)->title : "";
    }
};

TEST_F(ManagerButtons, OpenTheFacilitysViewsAndLogOnlyForAchievements) {
    startServices();
    manager->ShowAchievement();
    EXPECT_EQ(log.captured(), std::vector<std::string>{"Achievements"});
    EXPECT_EQ(shownTitle(), "ACHIEVEMENTS");
    log.clearCaptured();
    manager->ShowLeaderBoard();
    EXPECT_TRUE(log.captured().empty());
    EXPECT_EQ(shownTitle(), "LEADERBOARD: Top");
    EXPECT_EQ(ui->overlays().size(), 1u) << "one view replaces the other";
    // Pointers to members let one loop call all four methods, and the empty report list then
    // covers them together.
    for (auto op : {&Manager::unlockachievment, &Manager::unlockachievment1,
                    &Manager::unlockachievment2, &Manager::PostScore})
        (manager->*op)();
    EXPECT_TRUE(services->reports().empty()) << "the bound no-ops report nothing";
}

TEST_F(ManagerButtons, WithoutTheFacilityTheButtonsOnlyLog) {
    manager->ShowAchievement();
    manager->ShowLeaderBoard();
    // The first button writes its own line and then the notice, the second the notice alone, which
    // makes three lines from two presses.
    EXPECT_EQ(log.captured(),
              (std::vector<std::string>{"Achievements", "Game services are not available",
                                        "Game services are not available"}));
    EXPECT_EQ(engine->faultCount(), 0);
}

}  // namespace
}  // namespace game::test
