/*
 * Checks how overlays and toasts share the screen with the game beneath them. The overlay tests
 * load a scene whose screen-wide button logs "A" to a Recorder, then move fingers through `input`
 * and run a frame after a change so that the UI acts on it. An empty log means the overlay took
 * the finger, an "A" that the finger got through. The toast test loads no scene and samples the
 * current message once a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/button.h"
#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

// A button over the whole screen behind everything, and a driving pedal.
const char* kBehind = R"([
  {"name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "Everywhere", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"type": "Button", "onClick": [{"target": "Rec", "component": "Recorder", "operation": "A"}]}]},
  {"name": "Gas", "components": [
    {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [150, 150]},
    {"type": "Button", "control": "accelerate"}]}
])";

class OverlayTest : public UiWorld {
  protected:
    void SetUp() override {
        load(kBehind);
        frame();
    }
    std::vector<std::string>& calls() { return component<Recorder>("Rec").calls; }
    // A missing rectangle fails the test without stopping it, so the fallback (-1, -1), a point
    // off the screen, keeps the empty optional from being read.
    Vec2 buttonCentre(OverlayId id, std::size_t b) {
        auto r = ui.overlayButtonRect(id, b);
        EXPECT_TRUE(r.has_value());
        return r ? r->centre() : Vec2(-1, -1);
    }
};

TEST_F(OverlayTest, AFullScreenOverlayTakesEveryFingerUntilItCloses) {
    // The pedal fills the bottom right corner, x 1130..1280 and y 570..720 of the 1280x720 screen,
    // so this finger holds it.
    input.pointerDown(5, {1200, 660});
    frame();
    ASSERT_TRUE(input.virtualHeld("accelerate"));

    std::vector<std::string> pressed;
    // Declared before the buttons because Close captures it by reference: the id is known only
    // once `showOverlay` returns, and the callback reads it when pressed.
    OverlayId id = 0;
    OverlayContent content;
    content.title = "Video";
    content.text = "Watch a video for 100 more";
    content.buttons.push_back({"Watch", [&] { pressed.push_back("Watch"); }});
    content.buttons.push_back({"",
                               [&] {
                                   pressed.push_back("Close");
                                   ui.closeOverlay(id);
                               },
                               true, true});
    id = ui.showOverlay(content);
    frame();
    EXPECT_FALSE(input.virtualHeld("accelerate"))
        << "a held control lets go under a full-screen overlay";
    // The finger was down until now, so the overlay alone ended the hold.
    input.pointerUp(5, {1200, 660});
    frame();

    tap({100, 100});
    EXPECT_TRUE(calls().empty()) << "nothing behind the overlay is reached";
    tap(buttonCentre(id, 0));
    EXPECT_EQ(pressed, std::vector<std::string>{"Watch"});

    Vec2 close = buttonCentre(id, 1);
    input.pointerDown(0, close);
    frame();
    input.pointerMove(0, close + Vec2(200, 200));
    frame();
    input.pointerUp(0, close + Vec2(200, 200));
    frame();
    EXPECT_EQ(pressed.size(), 1u) << "a press dragged off an overlay button is cancelled";

    tap(close);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Watch", "Close"}));
    EXPECT_FALSE(ui.overlayShown(id));
    tap({100, 100});
    EXPECT_EQ(calls(), std::vector<std::string>{"A"})
        << "with the overlay gone the screen takes fingers again";
}

TEST_F(OverlayTest, ABoxOverlayTakesOnlyTheFingersThatLandOnIt) {
    OverlayContent banner;
    banner.text = "Banner";
    banner.fullScreen = false;
    banner.anchor = OverlayAnchor::Bottom;
    banner.size = {320, 50};  // 480..800, 670..720
    ui.showOverlay(banner);
    frame();
    tap({640, 700});
    EXPECT_TRUE(calls().empty());
    tap({640, 300});
    EXPECT_EQ(calls(), std::vector<std::string>{"A"});
}

TEST_F(OverlayTest, AFailingButtonCallbackIsReportedAndTheGameGoesOn) {
    OverlayContent content;
    content.buttons.push_back({"Boom", [] { throw std::runtime_error("no network"); }});
    OverlayId id = ui.showOverlay(content);
    frame();
    // The callback throws during this tap; if the exception escaped the frame, the checks below
    // would not be reached.
    tap(buttonCentre(id, 0));
    EXPECT_EQ(engine->faultCount(), 1);
    EXPECT_TRUE(log.contains("overlay button \"Boom\": error: no network"))
        << ::testing::PrintToString(log.captured());
}

using ToastTest = UiWorld;

TEST_F(ToastTest, EachLongToastStaysThreeAndAHalfSecondsOfRealTimeThenTheNextComes) {
    engine->time().timeScale = 0;  // a paused game still shows its toasts
    toast.showLong("Sorry! no Video is available Right Now Try again Later");
    toast.showLong("Second");
    std::vector<std::string> seen;
    // 480 frames at 60 a second are 8 s: two toasts of 3.5 s and a second of "-". `i` counts the
    // frames already run, so 209 is 3.48 s and 211 is 3.52 s; 210, exactly on the limit, is not
    // checked.
    for (int i = 0; i < 8 * 60; ++i) {
        const std::string* now = toast.current();
        std::string text = now ? *now : "-";
        // Only changes of text are kept, so a toast that flickered or came back would add an entry
        // and fail the comparison below.
        if (seen.empty() || seen.back() != text) seen.push_back(text);
        if (i == 209) {
            EXPECT_EQ(text, "Sorry! no Video is available Right Now Try again Later")
                << "3.48 s in";
        }
        if (i == 211) {
            EXPECT_EQ(text, "Second") << "3.52 s in";
        }
        frame();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Sorry! no Video is available Right Now Try again Later", "Second", "-"}));
    EXPECT_EQ(toast.history().size(), 2u);
}

}  // namespace
}  // namespace engine::testing
