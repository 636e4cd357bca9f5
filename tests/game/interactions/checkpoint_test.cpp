#include <gtest/gtest.h>

#include "game/interactions/follow_target.h"
#include "game/interactions/look_at_check_point.h"
#include "game/interactions/next_position.h"
#include "game/interactions/smooth_follow_arrow.h"
#include "platform/core/drawn_poses.h"
#include "platform/core/scene_manager.h"
#include "tests/game/interactions/interaction_world.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vec3;

// The checkpoint handler rides on the car as a child with a small trigger volume of its own:
// the arrow it turns is that child.
Json arrowOnCar() {
    Json arrow =
        sceneObject("Arrow", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
                              {{"type", "LookAtCheckPoint"}}});
    arrow["position"] = {0, 1.5, 0};
    return Json::array({arrow});
}

class Checkpoints : public InteractionWorld {
  protected:
    LookAtCheckPoint& handler() const {
        return *find("Car/Arrow").getComponent<LookAtCheckPoint>();
    }
    // How closely the arrow points at `path` (1: straight at it).
    float facing(const std::string& path) const {
        engine::Transform& arrow = find("Car/Arrow").transform();
        Vec3 to = glm::normalize(find(path).transform().position() - arrow.position());
        return glm::dot(arrow.forward(), to);
    }
};

TEST_F(Checkpoints, ThreeCheckpointsInTurnThenTheEndPoint) {
    LevelSetup setup;
    setup.checkpoints = 3;
    setup.carChildren = arrowOnCar();
    loadLevel(setup);
    frames(1);
    EXPECT_GT(facing("Level/CheckPoint1"), 0.9999f) << "before any is passed";
    EXPECT_TRUE(find("Level/CheckPoint1").activeSelf());
    EXPECT_FALSE(find("Level/CheckPoint2").activeSelf());
    EXPECT_FALSE(find("Level/End").activeSelf());

    // Driven through them: each entry hides the one passed, shows the next and adds 30 s.
    body().setVelocity({0, 0, 20});
    struct Step {
        const char* passed;
        const char* next;
    };
    const Step steps[] = {
        {"Level/CheckPoint1", "Level/CheckPoint2"},
        {"Level/CheckPoint2", "Level/CheckPoint3"},
        {"Level/CheckPoint3", "Level/End"},
    };
    int passed = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.passed);
        // 20 seconds left at the moment of passing (the frame takes its own duration off).
        ASSERT_TRUE(runUntil(
            [&] {
                if (!find(s.passed).activeSelf()) return true;
                hud().mytime = 20 + float(kFrame);
                return false;
            },
            2));
        ++passed;
        EXPECT_EQ(handler().passed(), passed);
        EXPECT_NEAR(hud().mytime, 50, 1e-4f) << "20 seconds left become 50";
        EXPECT_TRUE(find(s.next).activeSelf()) << "the next target is shown at that moment";
        frames(1);
        EXPECT_GT(facing(s.next), 0.9999f);
    }
    EXPECT_EQ(logged("is triggerd"), 3);
    // After the last one the arrow keeps to the end point.
    frames(60);
    EXPECT_GT(facing("Level/End"), 0.9999f);
}

TEST_F(Checkpoints, ALevelWithoutCheckpointsPointsAtTheEndFromTheFirstFrame) {
    LevelSetup setup;
    setup.carChildren = arrowOnCar();
    loadLevel(setup);
    EXPECT_EQ(handler().currentTarget(), &find("Level/End").transform());
    EXPECT_GT(facing("Level/End"), 0.9999f);
}

TEST_F(Checkpoints, EntriesBeyondTheLevelsCheckpointsAreIgnored) {
    LevelSetup setup;
    setup.checkpoints = 2;
    setup.carChildren = arrowOnCar();
    setup.objects.push_back(trigger("Stray", "CheckPoint", {40, 1, 0}));
    loadLevel(setup);
    GameObject& arrow = find("Car/Arrow");
    engine->sendTriggerEnter(arrow, find("Level/CheckPoint1"));
    engine->sendTriggerEnter(arrow, find("Level/CheckPoint2"));
    ASSERT_EQ(handler().passed(), 2);
    float budget = hud().mytime;
    // A third "CheckPoint" volume on a two-checkpoint level: as first written it counted as a
    // third checkpoint and the arrow looked for checkpoint 3 past the end of the list.
    engine->sendTriggerEnter(arrow, find("Stray"));
    EXPECT_EQ(handler().passed(), 2);
    EXPECT_EQ(hud().mytime, budget) << "no extra time";
    EXPECT_TRUE(find("Stray").activeSelf());
    frames(2);
    EXPECT_EQ(handler().currentTarget(), &find("Level/End").transform());
    EXPECT_GT(facing("Level/End"), 0.9999f);
    EXPECT_EQ(logged("is triggerd"), 2);
}

TEST_F(Checkpoints, ASavedLevelOutsideTheListFollowsTheLevelTheDriverSetUp) {
    // The level driver brings the saved level back to its list (level 1 here); as first
    // written the handler read level 7 of a one-level list.
    prefs->setInt("Level", 7);
    LevelSetup setup;
    setup.checkpoints = 1;
    setup.carChildren = arrowOnCar();
    loadLevel(setup);
    frames(1);
    EXPECT_EQ(handler().currentTarget(), &find("Level/CheckPoint1").transform());
    engine->sendTriggerEnter(find("Car/Arrow"), find("Level/CheckPoint1"));
    EXPECT_EQ(handler().passed(), 1);
    EXPECT_TRUE(find("Level/End").activeSelf());
}

TEST_F(Checkpoints, AFallOutZoneStoresACrashAndLoadsGameOverWithoutTheResultPanel) {
    LevelSetup setup;
    setup.gravity = true;
    setup.spawn = {0, 5, 0};
    setup.carChildren = arrowOnCar();
    setup.objects.push_back(trigger("Below", "GameOver", {0, -10, 0}, {50, 2, 50}));
    prefs->setInt("Earning", 99);
    prefs->setInt("Time", 42);
    loadLevel(setup);
    // The car falls into the zone below the track.
    ASSERT_TRUE(runUntil([&] { return logged("okie") == 1; }, 3));
    EXPECT_EQ(prefs->getInt("Earning"), 0);
    EXPECT_EQ(prefs->getInt("Time"), 0);
    EXPECT_EQ(prefs->getString("GameOver"), "Crash");
    EXPECT_EQ(engine->scene().name(), "Game Over") << "loaded at the end of the same frame";
    EXPECT_NE(engine->scene().find("Result"), nullptr);
    EXPECT_EQ(engine->scene().find("Canvas/Result"), nullptr);
}

TEST_F(Checkpoints, TheFallOutZoneDoesNotGoThroughTheResultPanel) {
    LevelSetup setup;
    setup.carChildren = arrowOnCar();
    setup.objects.push_back(trigger("Below", "GameOver", {0, -10, 0}, {50, 2, 50}));
    loadLevel(setup);
    engine->sendTriggerEnter(find("Car/Arrow"), find("Below"));
    EXPECT_FALSE(find("Canvas/Result").activeSelf());
    EXPECT_EQ(engine->scene().name(), "GamePlay") << "until the end of the frame";
    frames(1);
    EXPECT_EQ(engine->scene().name(), "Game Over");
}

TEST_F(Checkpoints, StartingSetsTheTimeScaleBackTo1AndTheCycleCompletesAfter4s) {
    engine->time().timeScale = 0;
    LevelSetup setup;
    setup.carChildren = arrowOnCar();
    loadLevel(setup);
    frames(1);
    EXPECT_EQ(engine->time().timeScale, 1);
    // Nothing in the game starts the cycle; scene content may, by name.
    const double start = now();
    ASSERT_TRUE(engine->callOperation(handler(), "rigidbodycycle", {}));
    ASSERT_TRUE(runUntil([&] { return prefs->getString("GameOver") == "LevelComplete"; }, 5));
    EXPECT_NEAR(now() - start, 4, 2 * kFrame);
}

TEST_F(Checkpoints, ANextPositionTriggerCountsOnce) {
    LevelSetup setup;
    Json next = trigger("Next", "Untagged", {0, 0, 0}, {4, 1, 4});
    next["components"].push_back({{"type", "NextPosition"}});
    setup.objects.push_back(next);
    // Two balls fall into it in the same step, a third later.
    for (int i = 0; i < 3; ++i) {
        Json ball =
            sceneObject("Ball" + std::to_string(i),
                        {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}, {"radius", 0.2}}});
        ball["position"] = {-1.0 + i, i < 2 ? 1.0 : 3.0, 0};
        setup.objects.push_back(ball);
    }
    prefs->setInt("NextTarget", 4);
    loadLevel(setup);
    frames(120);
    EXPECT_EQ(logged("Trigger Entered"), 1);
    EXPECT_EQ(prefs->getInt("NextTarget"), 5);
    EXPECT_FALSE(find("Next").activeSelf());
}

TEST_F(Checkpoints, FollowTargetFacesTheEndPointWhileItLives) {
    LevelSetup setup;
    Json early = sceneObject("Early", {{{"type", "FollowTarget"}}});
    early["position"] = {-10, 2, 0};
    early["rotation"] = {0, 45, 0};
    Json marker = sceneObject("Marker", {{{"type", "FollowTarget"}}});
    marker["position"] = {10, 2, 0};
    marker["active"] = false;
    setup.objects.push_back(early);
    setup.objects.push_back(marker);
    loadLevel(setup);
    // "Early" started while the end point was still hidden: it finds nothing, and the lookup
    // is not repeated.
    find("Level/End").setActive(true);
    find("Marker").setActive(true);
    frames(1);
    EXPECT_EQ(find("Early").getComponent<FollowTarget>()->target.get(), nullptr);
    EXPECT_NEAR(find("Early").transform().eulerAngles().y, 45, 1e-3f) << "keeps its rotation";

    engine::Transform& m = find("Marker").transform();
    engine::Transform& end = find("Level/End").transform();
    ASSERT_EQ(find("Marker").getComponent<FollowTarget>()->target.get(), &end);
    struct Case {
        const char* name;
        Vec3 endAt;
    };
    const Case cases[] = {
        {"the end point moved: faced in the same frame", {50, 0, 50}},
        {"moved again, behind the marker", {-30, 5, -80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end.setPosition(c.endAt);
        frames(1);
        EXPECT_GT(glm::dot(m.forward(), glm::normalize(c.endAt - m.position())), 0.9999f);
    }
    engine::Quat before = m.rotation();
    engine->scene().destroy(end.gameObject());
    frames(3);
    EXPECT_EQ(m.rotation(), before) << "destroyed: the marker keeps its last rotation";
}

TEST_F(Checkpoints, TheArrowTrailsItsCandidateAfterEveryFramesMoves) {
    LevelSetup setup;
    Json arrow = sceneObject(
        "GuideArrow", {{{"type", "SmoothFollowArrow"}, {"cameraTargets", {"Car", "Level/End"}}}});
    setup.objects.push_back(arrow);
    loadLevel(setup);
    auto& follower = *find("GuideArrow").getComponent<SmoothFollowArrow>();
    EXPECT_EQ(follower.CameraTarget.get(), &car()) << "the first candidate from the start";
    body().setVelocity({0, 0, 10});
    frames(120);
    // Settled behind the car at the set distance and height, facing it, where the car is
    // drawn in this frame (between its last two physics states, as every chase step trails
    // it, so that it does not jolt once a step against the car on screen).
    engine::Transform& a = find("GuideArrow").transform();
    const Vec3 drawn = engine::drawnPose(*engine, car().transform()).position;
    Vec3 flat = drawn - a.position();
    flat.y = 0;
    EXPECT_NEAR(glm::length(flat), 6, 1e-3f);
    EXPECT_NEAR(a.position().y, drawn.y + 1.5f, 0.05f);
    EXPECT_GT(glm::dot(a.forward(), glm::normalize(drawn - a.position())), 0.9999f);

    follower.SwitchTarget(2);
    EXPECT_EQ(follower.CameraTarget.get(), &find("Level/End"));
    // Outside the list: a line in the log, the target stays.
    follower.SwitchTarget(3);
    EXPECT_EQ(follower.CameraTarget.get(), &find("Level/End"));
}

}  // namespace
}  // namespace game::test
