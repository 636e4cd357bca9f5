#include "platform/window/window_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/window/window_event.h"
#include "platform/window/window_surface.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace engine {
namespace {

using T = WindowEvent::Type;

// A window whose events are queued by the test and whose clock moves only when the loop
// presents (a 16 ms frame) or sleeps.
class ScriptedSurface : public WindowSurface {
  public:
    std::deque<WindowEvent> events;
    double clock = 100;
    int presents = 0;
    bool full = false;
    bool vsync = true;

    bool pollEvent(WindowEvent& out) override {
        if (events.empty()) return false;
        out = events.front();
        events.pop_front();
        return true;
    }
    bool waitEvent(WindowEvent& out, double seconds) override {
        if (pollEvent(out)) return true;
        clock += seconds;
        return false;
    }
    void sleep(double seconds) override { clock += seconds; }
    void present() override {
        ++presents;
        clock += 0.016;
    }
    void drawableSize(int& w, int& h) const override { w = 1280, h = 720; }
    void setFullscreen(bool f) override { full = f; }
    bool fullscreen() const override { return full; }
    double now() const override { return clock; }
    bool presentWaitsForDisplay() const override { return vsync; }
    double refreshRate() const override { return 60; }

    void push(T type, std::string key = "", bool alt = false) {
        WindowEvent e;
        e.type = type;
        e.key = std::move(key);
        e.alt = alt;
        events.push_back(e);
    }
};

struct WindowLoopTest : test::EngineFixture<test::HeadlessAppService, test::Rendering> {
    ScriptedSurface surface;
    Input input;
    std::unique_ptr<WindowLoop> loop;
    std::vector<bool> heard;

    WindowLoopTest() {
        app->addFocusListener([this](bool paused) { heard.push_back(paused); });
        loop = std::make_unique<WindowLoop>(*engine, surface, input);
    }
    void turns(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(loop->turn());
    }
};

TEST_F(WindowLoopTest, AwayFromTheForegroundNoFramesRunAndTheGameGoesOnWhereItWas) {
    struct Case {
        const char* name;
        T leave, back;
        float timeScale;  // as the game left it: 0 is a pause panel
    };
    const Case cases[] = {
        // Another window took the focus.
        {"focus", T::FocusLost, T::FocusGained, 1},
        // The window went to the task bar.
        {"minimised", T::Minimized, T::Restored, 1},
        // A paused game stays paused: the loop never touches the time scale.
        {"paused game", T::FocusLost, T::FocusGained, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        engine->time().timeScale = c.timeScale;
        turns(3);
        std::uint64_t frames = loop->framesRun();
        double gameTime = engine->time().time;
        double realTime = engine->time().realTime;

        surface.push(c.leave);
        turns(20);  // a while away, in which the clock goes on
        EXPECT_TRUE(loop->pausedByFocus());
        EXPECT_TRUE(app->pausedByFocus());
        EXPECT_EQ(loop->framesRun(), frames);
        EXPECT_EQ(engine->time().time, gameTime);

        surface.push(c.back);
        turns(1);
        EXPECT_FALSE(loop->pausedByFocus());
        EXPECT_EQ(loop->framesRun(), frames + 1);
        EXPECT_EQ(engine->time().timeScale, c.timeScale);
        // The first frame back is one display frame long, not the time spent away.
        EXPECT_NEAR(engine->time().realTime - realTime, 1.0 / 60, 1e-9);
        EXPECT_NEAR(engine->time().time - gameTime, c.timeScale / 60.0, 1e-6);
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    }
}

TEST_F(WindowLoopTest, MinimisingAFocusedWindowAndRestoringItWithoutFocusStaysPaused) {
    surface.push(T::Minimized);
    surface.push(T::FocusLost);
    surface.push(T::Restored);
    turns(1);
    EXPECT_TRUE(loop->pausedByFocus());
    surface.push(T::FocusGained);
    turns(1);
    EXPECT_FALSE(loop->pausedByFocus());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(WindowLoopTest, KeysHeldWhenFocusGoesAreLetGo) {
    surface.push(T::KeyDown, "Up");
    WindowEvent finger;
    finger.type = T::PointerDown;
    finger.pointer = 1;
    finger.position = {100, 600};
    surface.events.push_back(finger);
    turns(1);
    ASSERT_TRUE(input.keyHeld("Up"));
    ASSERT_TRUE(input.pointer(1) && input.pointer(1)->down);

    surface.push(T::FocusLost);
    surface.push(T::FocusGained);
    turns(1);
    EXPECT_FALSE(input.keyHeld("Up"));
    EXPECT_FALSE(input.pointer(1) && input.pointer(1)->down);
}

// Tilt steering is offered only where the device reports its lean: the first report makes it
// available, and each later one moves the steering.
TEST_F(WindowLoopTest, TheDevicesLeanReachesTheInputAndOffersTiltSteering) {
    input.setTiltSteering(true);
    turns(1);
    EXPECT_FALSE(input.tiltSteering()) << "nothing reported yet";
    WindowEvent lean;
    lean.type = T::Tilt;
    lean.value = -0.4f;
    surface.events.push_back(lean);
    turns(1);
    EXPECT_TRUE(input.tiltSteering());
    EXPECT_FLOAT_EQ(input.tilt(), -0.4f);
    lean.value = 0.7f;
    surface.events.push_back(lean);
    turns(1);
    EXPECT_FLOAT_EQ(input.tilt(), 0.7f);
}

TEST_F(WindowLoopTest, WindowKeysToggleFullscreenOverlaysAndTakeScreenshots) {
    surface.push(T::KeyDown, "F11");
    turns(1);
    EXPECT_TRUE(surface.full);
    surface.push(T::KeyDown, "Return", true);  // Alt+Enter
    turns(1);
    EXPECT_FALSE(surface.full);
    surface.push(T::KeyDown, "Return");  // Enter alone is a game key
    turns(1);
    EXPECT_FALSE(surface.full);
    EXPECT_TRUE(input.keyHeld("Return"));

    surface.push(T::KeyDown, "F3");
    surface.push(T::KeyDown, "F4");
    turns(1);
    EXPECT_TRUE(render->settings().showFrameTimes);
    EXPECT_TRUE(render->settings().showDebugLines);

    // Headless there is nothing to save: the request is heard and logged at the frame's end.
    surface.push(T::KeyDown, "F12");
    turns(1);
    bool logged = false;
    for (const std::string& line : log.captured())
        logged |= line.rfind("Render: no window, no screenshot ", 0) == 0;
    EXPECT_TRUE(logged);
}

// Several presses in one frame are several pictures: each gets a name of its own, though none
// of the files exists before the frame's end.
TEST_F(WindowLoopTest, F12PressesInOneFrameNameAPictureEach) {
    for (int i = 0; i < 3; ++i) surface.push(T::KeyDown, "F12");
    turns(1);
    std::set<std::string> names;
    const std::string prefix = "Render: no window, no screenshot ";
    for (const std::string& line : log.captured())
        if (line.rfind(prefix, 0) == 0) names.insert(line.substr(prefix.size()));
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(WindowLoopTest, TheCloseButtonEndsTheLoop) {
    turns(2);
    surface.push(T::Quit);
    EXPECT_FALSE(loop->turn());
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(loop->framesRun(), 2u);
}

TEST_F(WindowLoopTest, WithoutVsyncTheLoopSleepsToTheDisplayRate) {
    surface.vsync = false;
    turns(1);
    double start = surface.clock;
    turns(10);
    EXPECT_NEAR(surface.clock - start, 10.0 / 60, 1e-9);
    EXPECT_NEAR(engine->time().unscaledDeltaTime, 1.0 / 60, 1e-6);
}

TEST_F(WindowLoopTest, TheFrameCapHoldsFramesBackOnlyBelowWhatTheDisplayAllows) {
    // A present takes 16 ms of the scripted clock; with vsync it stands for a 60 Hz display.
    struct Case {
        const char* name;
        bool vsync;
        int cap;
        double frame;  // seconds per frame
    };
    const Case cases[] = {
        // Half the display's rate: the loop sleeps after the present.
        {"30 with vsync", true, 30, 1.0 / 30},
        // At the display's rate the present's wait is enough; a sleep would miss refreshes.
        {"60 with vsync", true, 60, 0.016},
        {"unlimited with vsync", true, 0, 0.016},
        {"30 without vsync", false, 30, 1.0 / 30},
        // Unlimited runs as fast as frames go.
        {"unlimited without vsync", false, 0, 0.016},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface.vsync = c.vsync;
        render->settings().frameCap = c.cap;
        turns(1);
        double start = surface.clock;
        turns(10);
        EXPECT_NEAR((surface.clock - start) / 10, c.frame, 1e-9);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// F12 pictures go to the user's pictures folder: the one the environment or user-dirs.dirs
// names, else ~/Pictures, else the folder the game falls back on (its data folder).
TEST(ScreenshotFolder, PicturesFolderFirstThenHomePicturesThenTheFallback) {
    test::TempDir home;
    const std::string named = home.path + "/Bilder";
    std::filesystem::create_directories(named);
    struct Case {
        const char* name;
        bool xdgEnv, userDirs, homePictures;
        std::string expected;
    };
    const Case cases[] = {
        {"environment", true, true, true, named},
        {"user-dirs.dirs", false, true, true, named},
        {"home Pictures", false, false, true, home.path + "/Pictures"},
        {"none: the fallback", false, false, false, "/data"},
    };
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home.path + "/.config");
        std::filesystem::remove_all(home.path + "/Pictures");
        if (c.homePictures) std::filesystem::create_directories(home.path + "/Pictures");
        if (c.userDirs) home.write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        setenv("HOME", home.path.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        if (c.xdgEnv) {
            setenv("XDG_PICTURES_DIR", named.c_str(), 1);
        } else {
            unsetenv("XDG_PICTURES_DIR");
        }
        EXPECT_EQ(defaultScreenshotDir("/data"), c.expected);
    }
    unsetenv("XDG_PICTURES_DIR");
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace engine
