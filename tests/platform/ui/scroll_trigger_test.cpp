/*
 * Drives a scroll view and an event trigger with simulated fingers and checks where a press ends
 * and a drag begins. The scroll tests read the row's `position.x`, which runs from 0 down to -900
 * (view width 600 less row width 1500), and a Recorder that the items' buttons log to. The trigger
 * test counts the same gestures twice, through listeners added in code and through bindings in the
 * scene. Input is queued on `input` and followed by `frame()`, so the order of moves and frames
 * decides which events arise.
 */
#include <gtest/gtest.h>

#include "platform/ui/event_trigger.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "tests/platform/ui/ui_test_world.h"

namespace engine::testing {
namespace {

// A 600x200 view in the middle (340..940, 260..460) onto a 1500 wide row; the row's first
// item spans 340..540 and its last 1640..1840 until the row moves.
const char* kRow = R"([
  {"name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "View", "components": [
    {"type": "RectTransform", "size": [600, 200]}, {"type": "Image", "color": "#222222"},
    {"type": "ScrollView", "content": "View/Row", "inertia": false}],
   "children": [{"name": "Row", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "size": [1500, 200]}],
     "children": [
      {"name": "First", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "size": [200, 200]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Rec", "component": "Recorder", "operation": "A"}]}]},
      {"name": "Last", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5], "size": [200, 200]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Rec", "component": "Recorder", "operation": "B"}]}]}]}]}
])";

class ScrollTest : public UiWorld {
  protected:
    void SetUp() override {
        load(kRow);
        frame();
    }
    float rowX() { return component<RectTransform>("View/Row").position.x; }
    // A finger dragged from `from` by `by` in steps of 50 pixels, one frame each, then lifted.
    void drag(Vec2 from, Vec2 by) {
        input.pointerDown(0, from);
        frame();
        int steps = static_cast<int>(std::ceil(glm::length(by) / 50));
        for (int i = 1; i <= steps; ++i) {
            input.pointerMove(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
        input.pointerUp(0, from + by);
        frame();
    }
    std::vector<std::string>& calls() { return component<Recorder>("Rec").calls; }
};

TEST_F(ScrollTest, AHorizontalDragMovesTheRowAndItsEndsStayInsideTheView) {
    drag({800, 360}, {-200, 40});
    EXPECT_FLOAT_EQ(rowX(), -200) << "sideways only; the first 50 pixels start the drag and count";
    EXPECT_FLOAT_EQ(component<RectTransform>("View/Row").position.y, 0);
    // From -200 this would carry the row to 300; it is held at 0.
    drag({800, 360}, {500, 0});
    EXPECT_FLOAT_EQ(rowX(), 0) << "the row's start cannot leave the view's start";
    // From 0 the drag asks for -1500, but at -900 the row's right end already meets the view's
    // right edge.
    drag({900, 360}, {-1500, 0});
    EXPECT_FLOAT_EQ(rowX(), -900) << "nor its end the view's end";
}

TEST_F(ScrollTest, ASwipeStartingOnAnItemScrollsInsteadOfClickingIt) {
    // The finger goes down at 440, inside the first item's 340..540, so the item's button is under
    // the press when the drag begins.
    drag({440, 360}, {-100, 0});
    EXPECT_TRUE(calls().empty());
    EXPECT_FLOAT_EQ(rowX(), -100);
    tap({400, 360});  // the item now spans 240..440
    EXPECT_EQ(calls(), std::vector<std::string>{"A"});
}

TEST_F(ScrollTest, ItemsScrolledOutOfTheViewCannotBePressed) {
    // 1700 lies within the last item's 1640..1840 but beyond the view's right edge at 940.
    tap({1700, 360});
    EXPECT_TRUE(calls().empty()) << "the last item lies outside the view";
    // The row stops at -900 rather than -1000, which puts the last item at 740..940 with 840 as
    // its middle.
    drag({900, 360}, {-1000, 0});
    tap({840, 360});
    EXPECT_EQ(calls(), std::vector<std::string>{"B"}) << "scrolled in, it can be";
}

TEST_F(ScrollTest, AFlickedRowCoastsOnAndComesToRest) {
    // The scene turns inertia off so that the other tests can compare exact positions; only this
    // one needs the row to coast.
    component<ScrollView>("View").inertia = true;
    input.pointerDown(0, {900, 360});
    frame();
    // Four moves of 60 pixels, one a frame, take the finger from 900 to 660 and leave the row room
    // to coast before its end at -900.
    for (int i = 1; i <= 4; ++i) {
        input.pointerMove(0, {900.0f - 60.0f * static_cast<float>(i), 360});
        frame();
    }
    input.pointerUp(0, {660, 360});
    frame();
    float released = rowX();
    std::vector<float> after;
    for (int i = 0; i < 300; ++i) {
        frame();
        after.push_back(rowX());
    }
    EXPECT_LT(after.front(), released) << "it goes on moving the way it was flicked";
    // The row may slow down or stand still but never turn back, so a bounce at the end would fail
    // here.
    for (std::size_t i = 1; i < after.size(); ++i) ASSERT_LE(after[i], after[i - 1]);
    // Two equal positions in the last two of 300 frames mean it is at rest.
    EXPECT_FLOAT_EQ(after[after.size() - 1], after[after.size() - 2])
        << "and stops within five seconds";
    EXPECT_GE(after.back(), -900);
}

// A drag follower as an orbit camera is one: its listeners come from code.
class DragFollower : public Component {
  public:
    int drags = 0;
    int ends = 0;
    // Sum of the `delta` of the drag events received, to compare with the finger's whole path.
    Vec2 moved{0, 0};
};

using TriggerTest = UiWorld;

TEST_F(TriggerTest, DragsReachCodeListenersAndBindingsUntilTheFingerLifts) {
    load(R"([
      {"name": "Rec", "components": [{"type": "Recorder"}]},
      {"name": "DragArea", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "EventTrigger",
         "onEndDrag": [{"target": "Rec", "component": "Recorder", "operation": "B"}],
         "onPointerClick": [{"target": "Rec", "component": "Recorder", "operation": "C"}]}]}])");
    // The follower sits on its own object, apart from the trigger, so it can be destroyed while
    // the trigger lives on.
    auto& follower = engine->scene().createObject("Camera").addComponent<DragFollower>();
    auto& trigger = component<EventTrigger>("DragArea");
    // The follower is passed along with the callback to tie the two together: the lambda holds a
    // reference to it and must not run once it is gone.
    trigger.addListener(PointerEventType::Drag, follower, [&follower](const PointerEventData& e) {
        follower.drags++;
        follower.moved += e.delta;
    });
    trigger.addListener(PointerEventType::EndDrag, follower,
                        [&follower](const PointerEventData&) { follower.ends++; });
    frame();

    input.pointerDown(0, {600, 300});
    frame();
    input.pointerMove(0, {606, 300});
    frame();
    EXPECT_EQ(follower.drags, 0) << "six pixels is not a drag yet";
    // The finger visits (626, 310), (646, 310) and (666, 310). The deltas (20, 10), (20, 0) and
    // (20, 0) add up to (60, 10), so the six pixels moved before the drag began are not counted.
    for (int i = 1; i <= 3; ++i) {
        input.pointerMove(0, {606.0f + 20 * static_cast<float>(i), 310});
        frame();
    }
    frame();  // the finger rests: no movement, no drag event
    input.pointerUp(0, {666, 310});
    frame();
    EXPECT_EQ(follower.drags, 3);
    EXPECT_EQ(follower.moved, Vec2(60, 10));
    EXPECT_EQ(follower.ends, 1);
    EXPECT_EQ(component<Recorder>("Rec").calls, std::vector<std::string>{"B"})
        << "a drag is not a click";

    // Down and up on one spot is a click, so the binding logs "C" and no further "B".
    tap({600, 300});
    EXPECT_EQ(component<Recorder>("Rec").calls, (std::vector<std::string>{"B", "C"}));

    // `follower` refers to a destroyed component from here on, so only the engine's fault count is
    // read after the second drag.
    engine->scene().destroy(object("Camera"));
    frame();
    input.pointerDown(0, {600, 300});
    frame();
    input.pointerMove(0, {700, 300});
    frame();
    input.pointerUp(0, {700, 300});
    frame();
    EXPECT_EQ(engine->faultCount(), 0) << "a gone listener is dropped, not called";
}

}  // namespace
}  // namespace engine::testing
