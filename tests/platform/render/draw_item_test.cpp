#include "platform/render/gl/draw_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/mesh/mesh_builders.h"
#include "platform/render/material_library.h"
#include "tests/platform/render/render_scene.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// The renderer list is kept from frame to frame: whatever the scene does between two frames,
// the items gathered through it must be those a fresh walk of the scene finds.
struct DrawItemTest : test::CoreFixture {
    std::unique_ptr<MaterialLibrary> materials;
    gl::RendererList kept;
    std::shared_ptr<const MeshData> box = std::make_shared<MeshData>(buildBox({1, 1, 1}));

    DrawItemTest() { materials = std::make_unique<MaterialLibrary>(engine->assets(), log); }

    std::vector<const void*> gathered(gl::RendererList& list) {
        std::vector<gl::DrawItem> items;
        gl::gatherDrawItems(list, engine->scene(), *materials, items);
        std::vector<const void*> owners;
        for (const gl::DrawItem& i : items) owners.push_back(i.owner);
        return owners;
    }
};

TEST_F(DrawItemTest, TheKeptRendererListFollowsTheScene) {
    GameObject& a = test::addMesh(*engine, "A", box);
    GameObject& b = test::addMesh(*engine, "B", box);
    GameObject& c = test::addMesh(*engine, "C", box);
    GameObject& bare = engine->scene().createObject("Bare");
    bare.addComponent<MeshRenderer>();  // no filter yet: nothing to draw
    GameObject* added = nullptr;
    struct Case {
        const char* name;
        std::function<void()> change;
        int expected;  // items gathered after the change
    };
    const Case cases[] = {
        {"as built", [] {}, 3},
        {"a renderer disabled", [&] { a.getComponent<MeshRenderer>()->setEnabled(false); }, 2},
        {"enabled again", [&] { a.getComponent<MeshRenderer>()->setEnabled(true); }, 3},
        {"an object hidden", [&] { b.setActive(false); }, 2},
        {"shown again", [&] { b.setActive(true); }, 3},
        {"a filter joins a bare renderer", [&] { bare.addComponent<MeshFilter>().setMesh(box); },
         4},
        {"an object added", [&] { added = &test::addMesh(*engine, "Added", box); }, 5},
        // Under another object, the walk reaches it through its new parent.
        {"an object moved under another", [&] { added->setParent(&c); }, 5},
        {"an object destroyed", [&] { engine->scene().destroy(c); }, 3},
        {"a filter destroyed", [&] { engine->scene().destroy(*bare.getComponent<MeshFilter>()); },
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.change();
        engine->frame(1.0 / 60);
        gl::RendererList fresh;
        std::vector<const void*> owners = gathered(kept);
        EXPECT_EQ(owners, gathered(fresh));
        EXPECT_EQ(static_cast<int>(owners.size()), k.expected);
    }
}

TEST(DrawItemMoveOutTest, BothSidesKeepTheirOrder) {
    // Owners stand for scene order; the odd ones leave, including the first and the last.
    std::vector<gl::DrawItem> items(7), out{gl::DrawItem{}};  // `out` starts with a stale item
    int order[7] = {0, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 7; ++i) {
        items[i].owner = &order[i];
        items[i].additive = i % 2 == 1 || i == 0;
    }
    gl::moveOut(items, out, [](const gl::DrawItem& i) { return i.additive; });
    auto owners = [](const std::vector<gl::DrawItem>& v) {
        std::vector<int> n;
        for (const gl::DrawItem& i : v) n.push_back(*static_cast<const int*>(i.owner));
        return n;
    };
    EXPECT_EQ(owners(items), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(owners(out), (std::vector<int>{0, 1, 3, 5}));
}

}  // namespace
}  // namespace engine
