#include <gtest/gtest.h>

#include <memory>

#include "platform/core/system.h"
#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

// A facility of its own kind, so no other part of the engine provides it.
struct Sound {};

using Services = CoreFixture;

// Facilities come and go in any order (a scenario's own input, a window's app): one going
// down must never take away the one that replaced it.
TEST_F(Services, ARegistrationWithdrawsOnlyWhileItsServiceIsStillTheOne) {
    Sound first, second;
    auto older = std::make_unique<Provided<Sound>>(*engine, &first);
    EXPECT_EQ(engine->service<Sound>(), &first);
    {
        Provided<Sound> newer(*engine, &second);
        EXPECT_EQ(engine->service<Sound>(), &second);
        older.reset();
        EXPECT_EQ(engine->service<Sound>(), &second) << "the older one went after it";
    }
    EXPECT_EQ(engine->service<Sound>(), nullptr) << "the newer one withdrew itself";
}

// A facility that adds itself as a system may also be added by its owner: it still takes one
// step a frame (two would run the physics twice as fast).
TEST_F(Services, ASystemAddedTwiceStepsOnceAFrame) {
    struct Counter : System {
        int frames = 0;
        void endOfFrame() override { ++frames; }
    } counter;
    engine->addSystem(counter);
    engine->addSystem(counter);
    frames(3);
    EXPECT_EQ(counter.frames, 3);
}

}  // namespace
}  // namespace engine::test
