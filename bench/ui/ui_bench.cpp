// What the screen layer costs a frame: handing out the input (layout and dispatch) and
// building the draw lists, for a menu full of widgets and for a level whose scene is mostly
// 3D objects with a small driving screen on top. The layout keeps its list of screen objects
// while the scene's structure stays, so with the same widgets ten times the scenery should
// cost about the same; BM_InputStepChanging shows a frame in which a widget is shown or
// hidden, which walks the whole scene again.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace engine;

class Scenery : public Component {};

struct World {
    Log log;
    std::unique_ptr<Prefs> prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    Engine engine{log, *prefs, registry, GAME_CONTENT_DIR};
    Input input;
    UiSystem ui{engine, input};

    World() {
        log.setEchoToStderr(false);
        registerUiComponents(registry);
    }

    // `buttons` labelled buttons in a grid, each an image, a button and a child label.
    void addButtons(int buttons) {
        GameObject& panel = engine.scene().createObject("Panel");
        auto& pr = panel.addComponent<RectTransform>();
        pr.anchorMin = {0, 0};
        pr.anchorMax = {1, 1};
        pr.size = {0, 0};
        for (int i = 0; i < buttons; ++i) {
            GameObject& b = engine.scene().createObject("Button" + std::to_string(i), &panel);
            auto& r = b.addComponent<RectTransform>();
            r.anchorMin = r.anchorMax = {0, 0};
            r.pivot = {0, 0};
            r.position = {static_cast<float>(i % 20) * 62 + 10,
                          static_cast<float>(i / 20) * 50 + 10};
            r.size = {58, 44};
            b.addComponent<Image>().color = {0.2f, 0.4f, 0.9f, 1};
            b.addComponent<Button>();
            GameObject& label = engine.scene().createObject("Label", &b);
            auto& lr = label.addComponent<RectTransform>();
            lr.anchorMin = {0, 0};
            lr.anchorMax = {1, 1};
            lr.size = {0, 0};
            label.addComponent<Text>().text = "Level " + std::to_string(i + 1);
        }
    }
    // Objects with no screen part, as a level's boxes, coins and scenery are, with two
    // components each.
    void addSceneryObjects(int count) {
        GameObject& root = engine.scene().createObject("Level");
        for (int i = 0; i < count; ++i) {
            GameObject& o = engine.scene().createObject("Thing" + std::to_string(i), &root);
            o.addComponent<Scenery>();
            o.addComponent<Scenery>();
        }
    }
};

void BM_InputStep(benchmark::State& state) {
    World w;
    w.addSceneryObjects(static_cast<int>(state.range(1)));
    w.addButtons(static_cast<int>(state.range(0)));
    w.input.pointerDown(1, {300, 200});
    for (auto _ : state) w.ui.beforeUpdate();
    state.counters["widgets"] = static_cast<double>(w.ui.layout().nodes().size());
}
BENCHMARK(BM_InputStep)
    ->Args({200, 0})
    ->Args({20, 3000})
    ->Args({20, 30000})
    ->Unit(benchmark::kMicrosecond);

void BM_InputStepChanging(benchmark::State& state) {
    World w;
    w.addSceneryObjects(static_cast<int>(state.range(1)));
    w.addButtons(static_cast<int>(state.range(0)));
    GameObject& flicker = *w.engine.scene().find("Panel/Button0");
    bool shown = true;
    for (auto _ : state) {
        shown = !shown;
        flicker.setActive(shown);
        w.ui.beforeUpdate();
    }
    state.counters["widgets"] = static_cast<double>(w.ui.layout().nodes().size());
}
BENCHMARK(BM_InputStepChanging)->Args({20, 3000})->Unit(benchmark::kMicrosecond);

void BM_DrawLists(benchmark::State& state) {
    World w;
    w.addSceneryObjects(static_cast<int>(state.range(1)));
    w.addButtons(static_cast<int>(state.range(0)));
    std::uint64_t frame = 0;
    int vertices = 0;
    for (auto _ : state) {
        // A new frame number each time, so the lists are built again.
        w.engine.time().frameCount = ++frame;
        vertices = w.ui.drawData() ? 1 : 0;
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["widgets"] = static_cast<double>(w.ui.layout().nodes().size());
}
BENCHMARK(BM_DrawLists)->Args({200, 0})->Args({20, 3000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
