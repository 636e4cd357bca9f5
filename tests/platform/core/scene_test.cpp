#include <gtest/gtest.h>

#include <functional>

#include "recorder.h"
#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

// A component with references inside and outside its own object tree.
class Linked : public Component {
  public:
    Ref<GameObject> inner;
    Ref<Transform> outer;
    std::vector<Ref<GameObject>> list;
    float speed = 0;
    int runtimeOnly = 0;  // not in the table: a copy starts from the default
    static void describe(ComponentTable<Linked>& t) {
        t.field("inner", &Linked::inner);
        t.field("outer", &Linked::outer);
        t.field("list", &Linked::list);
        t.field("speed", &Linked::speed);
    }
};

struct Scenes : CoreFixture {
    Scenes() {
        registry.add<Recorder>("Recorder");
        registry.add<Linked>("Linked");
    }
};

TEST_F(Scenes, FindsByPathTagAndType) {
    loadText(R"({"objects": [
        {"name": "Hidden", "tag": "Coin", "active": false, "components": [{"type": "Recorder"}]},
        {"name": "Road", "children": [
            {"name": "Coin1", "tag": "Coin"},
            {"name": "Coin2", "tag": "Coin", "components": [{"type": "Recorder"}]}]},
        {"name": "Disabled", "components": [{"type": "Linked", "enabled": false}]},
        {"name": "Enabled", "components": [{"type": "Linked"}]}]})");
    Scene& s = engine->scene();
    EXPECT_EQ(s.find("Road/Coin2")->name(), "Coin2");
    EXPECT_EQ(s.find("Road/Nothing"), nullptr);
    EXPECT_EQ(s.find("Hidden")->name(), "Hidden") << "paths find hidden objects";
    EXPECT_EQ(s.findWithTag("Coin"), s.find("Road/Coin1"))
        << "tags find the first shown object in scene order";
    EXPECT_EQ(s.findAllWithTag("Coin").size(), 2u);
    EXPECT_EQ(&s.findFirst<Recorder>()->gameObject(), s.find("Road/Coin2"));
    EXPECT_EQ(&s.findFirst<Linked>()->gameObject(), s.find("Enabled"))
        << "only active components count";
    EXPECT_EQ(s.find("Road")->child(1), s.find("Road/Coin2"));
    EXPECT_EQ(s.find("Road")->child(2), nullptr);
}

TEST_F(Scenes, SpawnedCopiesAreDeepAndPointIntoThemselves) {
    loadText(R"({"objects": [
        {"name": "Target"},
        {"name": "Template", "active": false, "tag": "Box", "position": [1, 2, 3], "children": [
            {"name": "Piece", "components": [{"type": "Recorder"}]}],
         "components": [{"type": "Linked", "inner": "Template/Piece", "outer": "Target",
                         "list": ["Template", "Target"], "speed": 4}]}]})");
    Scene& s = engine->scene();
    GameObject& original = *s.find("Template");
    original.getComponent<Linked>()->runtimeOnly = 9;
    log.clearCaptured();

    GameObject& copy = s.spawn(original, Vec3{7, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_FALSE(copy.activeSelf()) << "a copy of a hidden template stays hidden";
    EXPECT_TRUE(log.captured().empty());
    copy.setActive(true);
    EXPECT_EQ(log.captured(), (std::vector<std::string>{"Piece create", "Piece enable"}));

    auto* linked = copy.getComponent<Linked>();
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(copy.tag(), "Box");
    EXPECT_EQ(copy.transform().position(), Vec3(7, 0, 0));
    EXPECT_EQ(linked->speed, 4);
    EXPECT_EQ(linked->runtimeOnly, 0);
    EXPECT_EQ(linked->inner.get(), copy.child(0))
        << "a reference into the template points into the copy";
    EXPECT_EQ(&linked->outer->gameObject(), s.find("Target")) << "a reference outside stays";
    EXPECT_EQ(linked->list[0].get(), &copy);
    EXPECT_EQ(linked->list[1].get(), s.find("Target"));
    EXPECT_EQ(original.getComponent<Linked>()->inner.get(), original.child(0))
        << "the template is untouched";
}

TEST_F(Scenes, DestroyTakesEffectAtTheEndOfTheFrame) {
    loadText(R"({"objects": [
        {"name": "Doomed", "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]},
        {"name": "Holder", "components": [{"type": "Linked", "inner": "Doomed/Child"}]}]})");
    Scene& s = engine->scene();
    auto* holder = s.find("Holder")->getComponent<Linked>();
    s.destroy(*s.find("Doomed"));
    EXPECT_TRUE(holder->inner) << "still there until the frame ends";
    log.clearCaptured();
    engine->time().timeScale = 0;
    frames(1);
    EXPECT_FALSE(holder->inner) << "the handle reads as empty, it does not dangle";
    EXPECT_EQ(s.find("Doomed"), nullptr);
    EXPECT_EQ(log.captured(), (std::vector<std::string>{"Child start", "Child update", "Child late",
                                                        "Child disable", "Child destroy"}));
}

TEST_F(Scenes, DestroyingOneComponentKeepsItsObject) {
    loadText(
        R"({"objects": [{"name": "O", "components": [{"type": "Recorder"}, {"type": "Linked"}]}]})");
    GameObject& o = *engine->scene().find("O");
    Ref<Recorder> rec(o.getComponent<Recorder>());
    engine->scene().destroy(*rec);
    frames(1);
    EXPECT_FALSE(rec);
    EXPECT_EQ(o.components().size(), 1u);
    EXPECT_NE(o.getComponent<Linked>(), nullptr);
}

TEST_F(Scenes, StructureVersionMovesWithWhatTakesPartInTheFrame) {
    const std::string scene = R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}, {"type": "Linked"}],
         "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]},
        {"name": "B"},
        {"name": "Hidden", "active": false, "components": [{"type": "Recorder"}]}]})";
    Scene& s = engine->scene();
    auto obj = [&](const char* path) -> GameObject& { return *s.find(path); };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool moves;
    };
    // clang-format off
    const Case cases[] = {
        // A hidden object shown joins the frame.
        {"shown", [&] { obj("Hidden").setActive(true); }, true},
        // A shown object hidden leaves it.
        {"hidden", [&] { obj("A/Child").setActive(false); }, true},
        // A disabled component stays in the order but no longer takes part.
        {"disabled", [&] { obj("A").getComponent<Linked>()->setEnabled(false); }, true},
        // A new object, even one with no components yet.
        {"object added", [&] { s.createObject("New", &obj("B")); }, true},
        // A new component on an existing object.
        {"component added", [&] { obj("B").addComponent<Recorder>(); }, true},
        // A copy of a tree joins with its components.
        {"copy spawned", [&] { s.spawn(obj("A")); }, true},
        // Destruction is seen when it is asked for, before the object goes at the end of the frame.
        {"object destroyed", [&] { s.destroy(obj("A/Child")); }, true},
        // The same for one component.
        {"component destroyed", [&] { s.destroy(*obj("A").getComponent<Linked>()); }, true},
        // The order follows the hierarchy even when nothing is shown or hidden.
        {"re-parented", [&] { obj("B").setParent(&obj("A")); }, true},
        // Everything is new after a load.
        {"scene replaced", [&] { loadText(scene); }, true},
        // Showing a shown object is no change, so users keep what they built.
        {"shown again", [&] { obj("A").setActive(true); }, false},
        // Enabling an enabled component neither.
        {"enabled again", [&] { obj("A").getComponent<Linked>()->setEnabled(true); }, false},
        // A moved object keeps its place in the order.
        {"moved", [&] { obj("A").transform().setLocalPosition({1, 2, 3}); }, false},
        // Frames in which the hooks only run change nothing.
        {"plain frames", [&] { frames(3); }, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadText(scene);
        frames(1);
        std::uint64_t before = s.structureVersion();
        c.change();
        EXPECT_EQ(s.structureVersion() != before, c.moves);
    }
}

TEST_F(Scenes, StructureVersionMovesAgainWhenTheDestroyedAreGone) {
    // Users keep pointers drawn from the order; they must drop them once the objects are freed.
    loadText(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    Scene& s = engine->scene();
    s.destroy(*s.find("A"));
    std::uint64_t marked = s.structureVersion();
    frames(1);
    EXPECT_EQ(s.find("A"), nullptr);
    EXPECT_NE(s.structureVersion(), marked);
}

}  // namespace
}  // namespace engine::test
