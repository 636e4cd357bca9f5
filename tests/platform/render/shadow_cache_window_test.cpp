#include <gtest/gtest.h>

#include <functional>

#include "platform/mesh/mesh_builders.h"
#include "platform/render/gl/draw_planner.h"
#include "tests/platform/render/gl_test_world.h"

namespace engine {
namespace {

using test::Image;

struct ShadowCacheTest : test::GlRenderTest {
    // Pixels that differ by more than a rounding step between two frames.
    static int differing(const Image& a, const Image& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (a.at(x, y).distance(b.at(x, y)) > 8) ++n;
            }
        }
        return n;
    }
};

TEST_F(ShadowCacheTest, KeptStillShadowsLookLikeShadowsDrawnEveryFrame) {
    Camera& cam = test::addCamera(*engine, "Cam", {0, 12, -16}, {35, 0, 0});
    test::addMesh(*engine, "Ground", std::make_shared<MeshData>(buildPlane({160, 160}, 4, 4)),
                  "white");
    GameObject& tower = test::addMesh(
        *engine, "Tower", std::make_shared<MeshData>(buildBox({1, 6, 1})), "white", {-2, 3, 2});
    // A box in flight over the ground: drawn as what moves, over the kept layer.
    GameObject& flying =
        test::addMesh(*engine, "Flying", std::make_shared<MeshData>(buildBox({1.5f, 1.5f, 1.5f})),
                      "red", {3, 2, 4});
    render->setSkybox(Material{"day_sky"});
    render->settings().cacheStillShadows = true;
    // Long enough for the ground and the tower to be merged; the box keeps moving.
    float x = 4;
    for (int i = 0; i < gl::DrawPlanner::kStableFrames + 2; ++i) {
        x -= 0.1f;
        flying.transform().setPosition({x, 2, 4});
        draw();
    }

    struct Step {
        const char* name;
        std::function<void()> change;
        bool stillDrawn;      // whether the kept layer has to be drawn again
        int keptFrames = 1;   // drawn in a row with the layer kept, the box moving in each
        float flight = 1.2f;  // metres the box moves before each of them
    };
    auto moveCamera = [&](Vec3 to) { return [&cam, to] { cam.transform().setPosition(to); }; };
    const Step steps[] = {
        // Only the flying box moves: its old shadow must go, the new one come.
        {"the box flies on", [] {}, false},
        // Frame after frame from the kept layer: each frame takes back only the texels the
        // previous one's moving shadows covered, and no old shadow of the box may stay (it
        // flies clear of where it was, across the view).
        {"the box flies for a while", [&x] { x = 8; }, false, 4, 2.5f},
        // A step of the camera inside the kept box changes nothing in it.
        {"the camera creeps", moveCamera({0.3f, 12, -15.6f}), false},
        // A still caster that moves leaves its merged cell: the kept layer loses it.
        {"the tower is pushed",
         [&] {
             tower.transform().setPosition({6, 3, 6});
         },
         true},
        {"the box flies on again", [] {}, false},
        // Far enough that the view leaves the kept box: it is placed anew and drawn again.
        {"the camera travels", moveCamera({24, 12, 8}), true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        Image kept;
        for (int k = 0; k < s.keptFrames; ++k) {
            x -= s.flight;
            flying.transform().setPosition({x, 2, 4});
            kept = draw();
            EXPECT_EQ(render->stats().stillShadowsDrawn, s.stillDrawn && k == 0);
        }
        render->settings().cacheStillShadows = false;
        Image everyFrame = draw();
        EXPECT_TRUE(render->stats().stillShadowsDrawn);
        render->settings().cacheStillShadows = true;
        int n = differing(kept, everyFrame);
        EXPECT_LT(n, kept.width * kept.height / 1000) << n << " pixels differ";
    }
}

}  // namespace
}  // namespace engine
