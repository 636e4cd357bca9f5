/*
 * Checks how a scoring ball turns contacts into points, feedback objects, released bodies and
 * copies of hit targets, and how a separate release trigger frees bodies without scoring. A shared
 * fixture builds the ball's scene around the targets a test supplies. Most tests then send a
 * collision or trigger message straight to the ball, so no physics contact is needed, and read the
 * result from the score, tags, active flags and kinematic flags. The message kind matters: a
 * football scores either way but is released only through the trigger. A scene must be loaded
 * before anything is looked up in it.
 */
#include <gtest/gtest.h>

#include "game/interactions/get_points.h"
#include "platform/ui/text.h"
#include "tests/game/interactions/interaction_world.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;

// The body starts kinematic, so a test can recognise a release by the flag turning false.
Json kinematicBody(const std::string& name, const std::string& tag, Vec3 position) {
    Json o = sceneObject(name, {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                {{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}});
    o["tag"] = tag;
    o["position"] = {position.x, position.y, position.z};
    return o;
}

class ScoreTargets : public InteractionWorld {
  protected:
    // A scoring ball with its feedback objects, the copy template and the given objects.
    void loadTargets(std::vector<Json> objects) {  // a list: see sceneObject
        Json scorer = sceneObject("Scorer", {{{"type", "Rigidbody"}, {"useGravity", false}},
                                             {{"type", "SphereCollider"}, {"radius", 0.5}},
                                             {{"type", "GetPoints"},
                                              {"foot", "Feedback/Foot"},
                                              {"tri", "Feedback/Tri"},
                                              {"vlc", "Feedback/Vlc"},
                                              {"prefab", "Templates/TargetCopy"},
                                              {"scoreText", "Hud/Score"}}});
        // The ball hangs five units up without gravity. Targets placed at y = 0 are therefore out
        // of its reach and are hit only by sent messages, while one at y = 5 lies in its path.
        scorer["position"] = {0, 5, 0};
        objects.push_back(scorer);
        Json foot = sceneObject("Foot"), tri = sceneObject("Tri"), vlc = sceneObject("Vlc");
        // Feedback starts hidden, so finding one shown later means that a hit switched it on.
        for (Json* f : {&foot, &tri, &vlc}) (*f)["active"] = false;
        objects.push_back(sceneObject("Feedback", {}, {foot, tri, vlc}));
        Json copy = sceneObject("TargetCopy", {{{"type", "BoxCollider"}}});
        copy["active"] = false;
        // A turn the targets don't have, so the copy's rotation can be traced to the template.
        copy["rotation"] = {0, 90, 0};
        objects.push_back(sceneObject("Templates", {}, {copy}));
        objects.push_back(sceneObject("Hud", {}, {sceneObject("Score", {{{"type", "Text"}}})}));
        loadObjects(Json(objects));
        // One frame lets the components start. The stack test reads the list of cards gathered by
        // then.
        frames(1);
    }
    // Looked up afresh on each call because a test may load several scenes in turn, and a kept
    // reference would belong to an earlier one.
    GetPoints& points() const { return *find("Scorer").getComponent<GetPoints>(); }
    // Delivers the message to the scorer alone, with just the other object filled in, so contact
    // points and velocities play no part.
    void hitBy(const std::string& path) {
        engine::Collision c;
        c.other = find(path).ref();
        engine->sendCollisionEnter(find("Scorer"), c);
    }
    bool shown(const std::string& path) const { return find(path).activeSelf(); }
};

TEST_F(ScoreTargets, EachTaggedObjectScoresOnceByCollision) {
    struct Case {
        const char* name;
        const char* tag;
        int points;
        // Path of the one feedback object expected to show, or null when none should.
        const char* feedback;
    };
    const Case cases[] = {
        {"a football met by collision scores but is not released", "football", 10, "Feedback/Foot"},
        {"a bottle", "bottle", 20, "Feedback/Tri"},
        {"a vlc object has feedback of its own", "vlc", 20, "Feedback/Vlc"},
        {"a box", "box", 20, "Feedback/Tri"},
        {"a pipe", "pipe", 20, "Feedback/Tri"},
        {"an untagged object scores nothing", "Untagged", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadTargets({kinematicBody("Thing", c.tag, {3, 0, 0})});
        hitBy("Thing");
        hitBy("Thing");  // the second contact finds it untagged
        EXPECT_EQ(points().score, c.points);
        EXPECT_EQ(find("Hud/Score").getComponent<engine::Text>()->text, std::to_string(c.points));
        EXPECT_EQ(find("Thing").tag(), "Untagged");
        // A collision leaves the body held, even for a football; compare the trigger test below.
        EXPECT_TRUE(find("Thing").getComponent<Rigidbody>()->isKinematic);
        // The null check comes first because a std::string must not be compared with a null
        // pointer. For the untagged case it makes all three expectations false.
        for (const char* f : {"Feedback/Foot", "Feedback/Tri", "Feedback/Vlc"})
            EXPECT_EQ(shown(f), c.feedback && std::string(f) == c.feedback) << f;
        // Sixty frames make a second, and one more steps past the moment the feedback is hidden.
        frames(61);
        for (const char* f : {"Feedback/Foot", "Feedback/Tri", "Feedback/Vlc"})
            EXPECT_FALSE(shown(f)) << "a second later";
    }
}

TEST_F(ScoreTargets, ABottleHitByARealContactScoresOnceThoughItIsTouchedAgain) {
    loadTargets({kinematicBody("Bottle", "bottle", {3, 5, 0})});
    // The box face is at x = 2.75 and the ball's radius is 0.5, so they touch when the ball's
    // centre reaches 2.25: about 0.375 s at 6 m/s, well within the 60 frames.
    find("Scorer").getComponent<Rigidbody>()->setVelocity({6, 0, 0});
    frames(60);
    EXPECT_EQ(points().score, 20);
    // Pushed back into it: a new contact, no new points.
    find("Scorer").getComponent<Rigidbody>()->setVelocity({6, 0, 0});
    frames(60);
    EXPECT_EQ(points().score, 20);
}

// Two tags are at work: the single "card" frees the bodies listed at the start, while each "cards"
// object scores for itself.
TEST_F(ScoreTargets, ACardReleasesTheStackAndEachStackedCardScoresOnceMore) {
    Json stack = Json::array();
    for (int i = 0; i < 3; ++i)
        stack.push_back(kinematicBody("Card" + std::to_string(i), "cards", {10, float(i), 0}));
    Json hiddenCard = kinematicBody("Hidden", "cards", {10, 5, 0});
    // Inactive at the start, so it is not listed and must stay kinematic when the stack is freed.
    hiddenCard["active"] = false;
    stack.push_back(hiddenCard);
    stack.push_back(kinematicBody("Top", "card", {10, 4, 0}));
    loadTargets(stack);
    EXPECT_EQ(points().footballs.size(), 3u) << "the shown \"cards\" objects at the start";

    engine->sendTriggerEnter(find("Scorer"), find("Top"));
    EXPECT_EQ(points().score, 10);
    EXPECT_TRUE(shown("Feedback/Foot"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(find("Card" + std::to_string(i)).getComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(find("Hidden").getComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(find("Top").getComponent<Rigidbody>()->isKinematic) << "the card itself stays";

    // Each card is sent twice but counts once: 10 for the top card plus 3 x 10 gives 40.
    for (int i = 0; i < 3; ++i) {
        engine->sendTriggerEnter(find("Scorer"), find("Card" + std::to_string(i)));
        engine->sendTriggerEnter(find("Scorer"), find("Card" + std::to_string(i)));
    }
    EXPECT_EQ(points().score, 40);
    engine->sendTriggerEnter(find("Scorer"), find("Top"));
    EXPECT_EQ(points().score, 40);
}

TEST_F(ScoreTargets, AFootballEnteringTheTriggerIsReleased) {
    Json bare = sceneObject("Bare", {{{"type", "SphereCollider"}}});
    bare["tag"] = "football";
    loadTargets({kinematicBody("Ball", "football", {3, 5, 0}), bare});
    engine->sendTriggerEnter(find("Scorer"), find("Ball"));
    EXPECT_EQ(points().score, 10);
    EXPECT_FALSE(find("Ball").getComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(find("Ball").tag(), "Untagged");
    // A ball without a body has nothing to let go: a line in the log, and it still scores.
    engine->sendTriggerEnter(find("Scorer"), find("Bare"));
    EXPECT_EQ(points().score, 20);
    EXPECT_EQ(logged("GetPoints: Bare has no Rigidbody to release"), 1);
}

TEST_F(ScoreTargets, AHitTargetIsHiddenAndLeavesACopyWhereItStood) {
    loadTargets({kinematicBody("Target", "target", {4, 2, -3})});
    hitBy("Target");
    EXPECT_EQ(points().score, 20);
    EXPECT_FALSE(shown("Target"));
    EXPECT_TRUE(shown("Feedback/Tri"));
    // The copy is sought among the scene's roots because the template has the same name but sits
    // under "Templates".
    GameObject* copy = nullptr;
    for (const auto& root : engine->scene().roots())
        if (root->name() == "TargetCopy") copy = root.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(4, 2, -3)), 0, 1e-5f);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3f) << "the template's rotation";
    // The template itself is moved to the target's place as well, not just the copy.
    EXPECT_NEAR(glm::distance(find("Templates/TargetCopy").transform().position(), Vec3(4, 2, -3)),
                0, 1e-5f);
    hitBy("Target");
    EXPECT_EQ(points().score, 20);
}

// Both tags share one feedback object. The second hit comes at frame 30; the object still shows at
// frame 59 and is gone by frame 61, so the second hit does not restart the first one's second.
TEST_F(ScoreTargets, TheFirstHitsRoutineCutsTheSecondHitsFeedbackShort) {
    loadTargets({kinematicBody("A", "bottle", {3, 0, 0}), kinematicBody("B", "pipe", {-3, 0, 0})});
    hitBy("A");
    frames(30);
    hitBy("B");
    EXPECT_EQ(points().score, 40);
    frames(29);
    EXPECT_TRUE(shown("Feedback/Tri"));
    frames(2);
    EXPECT_FALSE(shown("Feedback/Tri")) << "1 s after the first hit, 0.5 s after the second";
}

TEST_F(ScoreTargets, TheReleaseTriggerFreesFootballsWhereverTheirBodySits) {
    struct Case {
        const char* name;
        const char* tag;
        bool ownBody;
        bool released;
    };
    const Case cases[] = {
        {"a ball with its own body", "football", true, true},
        // As first written, the ball's own body was used without a test, so a ball whose
        // body sits on a child ended the release there.
        {"a ball whose body is on a child", "football", false, true},
        {"another tag is left alone", "bottle", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json ball = c.ownBody
                        ? kinematicBody("Ball", c.tag, {0, 2, 0})
                        : sceneObject("Ball", {}, {kinematicBody("Core", "Untagged", {0, 0, 0})});
        ball["tag"] = c.tag;
        ball["position"] = {0, 2, 0};
        Json release = trigger("Release", "Untagged", {0, 2, 0}, {2, 2, 2});
        release["components"].push_back({{"type", "items"}});
        // Loaded without the scorer, since the release trigger works on its own.
        loadObjects({ball, release});
        frames(1);
        engine->sendTriggerEnter(find("Release"), find("Ball"));
        Rigidbody* body = c.ownBody ? find("Ball").getComponent<Rigidbody>()
                                    : find("Ball/Core").getComponent<Rigidbody>();
        EXPECT_EQ(!body->isKinematic, c.released);
        // Unlike scoring, a release does not clear the tag, so the ball can still score
        // afterwards.
        EXPECT_EQ(find("Ball").tag(), c.tag) << "keeps its tag";
    }
}

}  // namespace
}  // namespace game::test
