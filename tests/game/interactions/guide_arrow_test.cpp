#include "game/interactions/guide_arrow.h"

#include <gtest/gtest.h>

#include "game/level/route_plan.h"
#include "platform/render/camera.h"
#include "tests/game/level/level_one_fixture.h"

namespace game::test {
namespace {

using engine::Vec3;

// Level 1 of the generated "GamePlay", driven by hand once the countdown is over: the car is
// placed where a case needs it, and nothing drives it.
class GuideInLevel : public LevelOneFixture {
  protected:
    void SetUp() override {
        LevelOneFixture::SetUp();
        if (HasFatalFailure()) return;
        seconds(4.1f);  // the countdown: the controls are up
        guide = engine().scene().findFirst<GuideArrow>();
        ASSERT_NE(guide, nullptr);
        route = levelRoute(*level->activeLevel());
        ASSERT_NE(route, nullptr);
    }

    bool shown(const char* path) { return engine().scene().find(path)->activeInHierarchy(); }

    // Stands the car `back` metres before the first checkpoint on the driving line, turned
    // `turn` degrees from the way the line goes there.
    void placeBeforeCheckpoint(float back, float turn) {
        const Vec3 gate = level->activeLevel()->checkPoints.at(0)->position();
        const Vec3 way = *headingAlong(route->points, gate);
        drive->resetTo(gate - way * back + Vec3(0, 0.5f, 0),
                       engine::angleAxis(turn, engine::kWorldUp) * engine::lookRotation(way));
    }

    GuideArrow* guide = nullptr;
    const AutopilotRoute* route = nullptr;
};

TEST_F(GuideInLevel, TheBannerShowsAfterASecondTheWrongWayAndGoesWhenTurnedBack) {
    EXPECT_FALSE(shown("Canvas/WrongWay")) << "at the start the car faces the way to go";
    placeBeforeCheckpoint(40, 180);
    seconds(0.9f);
    EXPECT_FALSE(shown("Canvas/WrongWay")) << "not yet a second";
    seconds(0.2f);
    EXPECT_TRUE(shown("Canvas/WrongWay"));
    placeBeforeCheckpoint(40, 100);  // off, but within 120 degrees
    seconds(0.05f);
    EXPECT_FALSE(shown("Canvas/WrongWay"));
    placeBeforeCheckpoint(40, 180);
    seconds(1.2f);
    level->pauseFunction();
    seconds(0.05f);
    EXPECT_FALSE(shown("Canvas/WrongWay")) << "the pause panel covers the drive";
    EXPECT_EQ(engine().faultCount(), 0);
}

TEST_F(GuideInLevel, TheArrowHidesWhileTheCheckpointIsInPlainViewAheadFromEitherCamera) {
    struct Case {
        const char* name;
        float back;  // metres before the checkpoint
        float turn;  // degrees off the line's way
        bool arrowShown;
    };
    const Case cases[] = {
        {"far back: the gate is too far to read", 200, 0, true},
        {"close and heading for it", 35, 0, false},
        {"close but turned across the track", 35, 90, true},
        {"close and heading away", 35, 180, true},
    };
    for (bool inCar : {false, true}) {
        if (inCar)
            for (int i = 0; i < 3; ++i) level->switchCameraFunction();  // chase, high, in-car
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inCar ? ", in-car view" : ", chase view"));
            placeBeforeCheckpoint(c.back, c.turn);
            seconds(2);  // the chase camera swings in behind
            EXPECT_EQ(guide->shape->activeSelf(), c.arrowShown);
            EXPECT_EQ(guide->onHud(), inCar);
            const engine::Camera* camera = engine::Camera::shown(engine().scene());
            const float fromCamera =
                glm::length(guide->transform().position() - camera->transform().position());
            if (inCar)
                EXPECT_LT(fromCamera, 2.5f) << "on the HUD, just in front of the eye";
            else
                EXPECT_GT(fromCamera, 4) << "over the car, ahead of the chase camera";
        }
    }
    // The finish camera rides with the car too, but looks at it from outside.
    engine().scene().find("Cars/Car1/InsideView")->setActive(false);
    engine().scene().find("Cars/Car1/FinishView")->setActive(true);
    seconds(0.1f);
    EXPECT_FALSE(guide->onHud());
    EXPECT_EQ(engine().faultCount(), 0);
}

}  // namespace
}  // namespace game::test
