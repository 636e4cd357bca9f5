/*
 * Checks how a scene load replaces the running scene: at the end of a frame, when the caller
 * allows it for an asynchronous load, or not at all when the name or the file is refused. The
 * fixture writes a build list and three scene files, loads First and clears the log, so each test
 * begins with Keeper and Old running. Recorder components log their hooks, which lets one
 * comparison check the order of a whole scene change.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "recorder.h"
#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

struct SceneLoads : CoreFixture {
    TempDir content;
    SceneLoads() {
        registry.add<Recorder>("Recorder");
        std::filesystem::create_directories(content.path + "/scenes");
        // The position in this list is the build index: First 0, Second 1, Broken 2. Broken is
        // listed too, so its refusal comes from its content and not from its name.
        write("build_list.json", R"({"scenes": ["First", "Second", "Broken"]})");
        write("First.json", R"({"objects": [
            {"name": "Keeper", "persistent": true, "components": [{"type": "Recorder"}]},
            {"name": "Old", "components": [{"type": "Recorder", "withRoutine": true}]}]})");
        write("Second.json",
              R"({"objects": [{"name": "New", "components": [{"type": "Recorder"}]}]})");
        write("Broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Missing"}]}]})");
        makeEngine(content.path);
        EXPECT_TRUE(engine->scenes().readBuildList().ok());
        EXPECT_TRUE(engine->scenes().loadNow("First").ok());
        // With game time stopped the hook sequence compared below has no physics lines, and the
        // asynchronous load has to advance in a paused game.
        engine->time().timeScale = 0;
        // Lets Old start and its routine reach its first wait, so that those lines are cleared
        // with the rest.
        frames(1);
        log.clearCaptured();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(content.path + "/scenes/" + name) << text;
    }
};

TEST_F(SceneLoads, ImmediateLoadTakesEffectAtTheEndOfTheFrame) {
    struct Case {
        const char* name;
        bool byIndex;
    };
    const Case cases[] = {{"by name", false}, {"by build index", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeper survives loads, so without this loop loading First again would leave two of them.
        // The frame after each destroy lets the object go before find looks again.
        for (GameObject* keeper = engine->scene().find("Keeper"); keeper;
             keeper = engine->scene().find("Keeper")) {
            engine->scene().destroy(*keeper);
            frames(1);
        }
        ASSERT_TRUE(engine->scenes().loadNow("First").ok());
        frames(1);
        log.clearCaptured();
        c.byIndex ? engine->scenes().load(1) : engine->scenes().load("Second");
        EXPECT_NE(engine->scene().find("Old"), nullptr) << "nothing changes before the frame ends";
        frames(1);
        EXPECT_EQ(engine->scene().name(), "Second");
        EXPECT_EQ(engine->scene().buildIndex(), 1);
        EXPECT_EQ(engine->scene().find("Old"), nullptr);
        EXPECT_NE(engine->scene().find("Keeper"), nullptr)
            << "objects marked to survive loads stay";
        // Old gets its whole last frame, its routine included, before it is disabled and
        // destroyed, and New is created only after that. New has no start or update line yet,
        // because the load comes after this frame's updates.
        EXPECT_EQ(log.captured(), (std::vector<std::string>{
                                      "Keeper update", "Old update", "Old routine next frame",
                                      "Keeper late", "Old late", "Old routine end of frame",
                                      "Old disable", "Old destroy", "New create", "New enable"}));
        EXPECT_EQ(engine->scheduler().waitingCount(), 0u) << "the old scene's routines ended";
    }
}

TEST_F(SceneLoads, UnknownScenesAndRefusedFilesKeepTheCurrentScene) {
    struct Case {
        const char* name;
        std::function<void(SceneManager&)> load;
        const char* line;
    };
    const Case cases[] = {
        {"unknown name", [](SceneManager& m) { m.load("Nowhere"); },
         "Scene \"Nowhere\" is not in the build list; the current scene stays"},
        {"index past the list", [](SceneManager& m) { m.load(7); },
         "Scene index 7 is not in the build list (0 to 2); the current scene stays"},
        {"unknown name, asynchronously", [](SceneManager& m) { m.loadAsync("Nowhere"); },
         "Scene \"Nowhere\" is not in the build list; the current scene stays"},
        {"refused file", [](SceneManager& m) { m.load("Broken"); },
         "Scene \"Broken\" was not loaded: Broken.json: X: unknown component type \"Missing\""},
    };
    // The cases share one scene: each refusal must leave First in place for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clearCaptured();
        c.load(engine->scenes());
        frames(2);
        EXPECT_TRUE(log.contains(c.line)) << (log.captured().empty() ? "" : log.captured().back());
        EXPECT_EQ(engine->scene().name(), "First");
        EXPECT_NE(engine->scene().find("Old"), nullptr);
    }
}

TEST_F(SceneLoads, AsynchronousLoadReportsProgressAndWaitsForActivation) {
    auto load = engine->scenes().loadAsync("Second");
    load->allowSceneActivation = false;
    EXPECT_EQ(load->progress(), 0.0f) << "nothing is done at the request";
    std::vector<float> seen;
    // The bound turns a load that never reaches 0.9 into a failed check below instead of an
    // endless loop.
    for (int i = 0; i < 600 && load->progress() < 0.9f; ++i) {
        frames(1);
        seen.push_back(load->progress());
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "held at 0.9 until activation is allowed";
    frames(3);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine->scene().name(), "First");
    // Progress may stand still from one frame to the next, but it must not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    load->allowSceneActivation = true;
    // One frame is enough once activation is allowed, since the load was only being held at 0.9.
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine->scene().name(), "Second");
    EXPECT_NE(engine->scene().find("New"), nullptr);
}

}  // namespace
}  // namespace engine::test
