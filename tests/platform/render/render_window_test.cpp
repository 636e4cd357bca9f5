#include <gtest/gtest.h>
#include <imgui.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/mesh/mesh_builders.h"
#include "platform/render/gl/draw_planner.h"
#include "platform/render/overlay_drawer.h"
#include "platform/render/procedural_meshes.h"
#include "tests/platform/render/gl_test_world.h"
#include "tests/support/paint_overlay.h"

namespace engine {
namespace {

using test::Image;
using test::Rgb;

struct SkyTest : test::GlRenderTest {};

TEST_F(SkyTest, DayAndNightSkiesShowTheirColoursAtTheTopOfTheFrame) {
    // Looking 75 degrees up, the top middle of the frame sees the zenith.
    test::addCamera(*engine, "Cam", {0, 1, 0}, {-75, 0, 0});
    struct Case {
        const char* name;
        const char* material;
    };
    const Case cases[] = {
        // The bright day sky of the level's "Mode" 0.
        {"day", "day_sky"},
        // The night sky of "Mode" 1, with its stars.
        {"night", "night_sky"},
    };
    Rgb seen[2];
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        render->setSkybox(Material{c.material});
        Image image = draw();
        seen[i] = image.median(image.width / 3, 0, image.width * 2 / 3, image.height / 8);
        Rgb zenith = Rgb::of(render->skyLook().sky.zenith);
        EXPECT_LE(seen[i].distance(zenith), 10) << "top " << seen[i] << ", zenith " << zenith;
    }
    EXPECT_GT(seen[0].sum() - seen[1].sum(), 200) << "day " << seen[0] << ", night " << seen[1];
}

TEST_F(SkyTest, TheDaySunShowsItsDiscAndGlowOverTheGradient) {
    // A sun 20 degrees up straight ahead, in colours that keep the terms apart: a red disc and
    // glow over a green horizon and a blue zenith.
    MaterialDef look = MaterialLibrary::defaultSky();
    look.sky.zenith = Color{0, 0, 1, 1};
    look.sky.horizon = Color{0, 1, 0, 1};
    look.sky.discColor = Color{1, 0, 0, 1};
    look.sky.discSize = 8;
    look.sky.discGlow = 0.35f;
    look.sky.sunElevation = 20;
    look.sky.sunAzimuth = 0;
    look.sky.stars = 0;
    render->materials().define("sun ahead", look);
    render->setSkybox(Material{"sun ahead"});
    Camera& cam = test::addCamera(*engine, "Cam", {0, 0, 0}, {-20, 0, 0});

    // At 20 degrees up the gradient is mix(horizon, zenith, h * (2 - h)) with h = sin 20°.
    float h = std::sin(glm::radians(20.0f));
    float up = h * (2 - h);
    Rgb sky = Rgb::of(Color{0, 1 - up, up, 1});
    auto glowAt = [](float degrees) {
        float g = std::clamp(1 + (std::cos(glm::radians(degrees)) - 1) * 16, 0.0f, 1.0f);
        return 0.35f * g * g * g * g;
    };
    struct Case {
        const char* name;
        float degrees;  // from the sun, along its elevation
        Rgb expected;
    };
    const Case cases[] = {
        {"the disc", 0, {255, 0, 0}},
        {"the glow", 8, {static_cast<int>(glowAt(8) * 255 + 0.5f), sky.g, sky.b}},
        {"beyond the glow", 30, sky},
    };
    // The dome with its sun square, and the sky worked out per pixel, show the same.
    for (bool dome : {true, false}) {
        SCOPED_TRACE(dome ? "dome" : "per pixel");
        render->settings().skyDome = dome;
        Image image = draw();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            float a = glm::radians(c.degrees), e = glm::radians(20.0f);
            Vec3 direction(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
            Vec2 p = pixelOf(cam, direction * 100.0f);
            ASSERT_TRUE(p.x >= 2 && p.x < kWidth - 3 && p.y >= 2 && p.y < kHeight - 3)
                << p.x << ", " << p.y;
            Rgb seen = image.median(int(p.x) - 2, int(p.y) - 2, int(p.x) + 3, int(p.y) + 3);
            EXPECT_LE(seen.distance(c.expected), 6)
                << "seen " << seen << ", expected " << c.expected;
        }
    }
}

struct LightTest : test::GlRenderTest {};

TEST_F(LightTest, TheSkysLightShadowsAndFogReachTheMeshes) {
    // Seen from above: a white ground with a tall box at its centre, sun from the day sky.
    Camera& cam = test::addCamera(*engine, "Cam", {0, 30, 0}, {90, 0, 0});
    test::addMesh(*engine, "Ground", std::make_shared<MeshData>(buildPlane({80, 80}, 1, 1)),
                  "white");
    test::addMesh(*engine, "Tower", std::make_shared<MeshData>(buildBox({1, 6, 1})), "white",
                  {0, 3, 0});
    render->setSkybox(Material{"day_sky"});
    Vec3 towardsSun = render->skyLook().sky.towardsSun();
    // The tower's shadow on the ground lies away from the sun; the mirror point is in the open.
    Vec3 away = glm::normalize(Vec3(-towardsSun.x, 0, -towardsSun.z)) * 2.5f;
    Vec2 shaded = pixelOf(cam, away), open = pixelOf(cam, -away);

    Image day = draw(2);
    Rgb inShadow =
        day.median(int(shaded.x) - 2, int(shaded.y) - 2, int(shaded.x) + 3, int(shaded.y) + 3);
    Rgb inLight = day.median(int(open.x) - 2, int(open.y) - 2, int(open.x) + 3, int(open.y) + 3);
    EXPECT_GT(inLight.sum() - inShadow.sum(), 90) << "lit " << inLight << ", shaded " << inShadow;

    render->settings().shadows = false;
    Image noShadows = draw();
    Rgb unshaded = noShadows.median(int(shaded.x) - 2, int(shaded.y) - 2, int(shaded.x) + 3,
                                    int(shaded.y) + 3);
    EXPECT_LE(unshaded.distance(inLight), 3)
        << "without shadows " << unshaded << ", lit " << inLight;

    // The same ground under the night sky is darker.
    render->setSkybox(Material{"night_sky"});
    Image night = draw();
    Rgb nightGround =
        night.median(int(open.x) - 2, int(open.y) - 2, int(open.x) + 3, int(open.y) + 3);
    EXPECT_GT(inLight.sum() - nightGround.sum(), 300)
        << "day " << inLight << ", night " << nightGround;

    // Past the fog's end a mesh takes the fog's colour; the ground is 30 m from the camera.
    MaterialDef foggy = MaterialLibrary::defaultSky();
    foggy.sky.fogStart = 5;
    foggy.sky.fogEnd = 20;
    foggy.sky.fogColor = Color{1, 0, 0, 1};
    render->materials().define("foggy", foggy);
    render->setSkybox(Material{"foggy"});
    Image fogged = draw();
    EXPECT_LE(fogged.median(int(open.x) - 2, int(open.y) - 2, int(open.x) + 3, int(open.y) + 3)
                  .distance({255, 0, 0}),
              2);
}

struct BatchingTest : test::GlRenderTest {};

TEST_F(BatchingTest, MergedAndInstancedDrawsLookLikeDrawingEachObject) {
    test::addCamera(*engine, "Cam", {0, 6, -14}, {20, 0, 0});
    test::addMesh(*engine, "Ground", std::make_shared<MeshData>(buildPlane({60, 60}, 4, 4)),
                  "grass");
    // Subdivided: too many vertices to bake a copy per box, so they are drawn as instances.
    auto box = std::make_shared<const MeshData>(buildBox({1, 1, 1}, 4));
    const char* colours[] = {"red", "blue", "yellow", "white", "orange"};
    for (int i = 0; i < 30; ++i) {
        float x = float(i % 6) * 2.2f - 5.5f, z = float(i / 6) * 2.5f;
        // Turned and stretched unevenly, so the instance normal matrices matter.
        test::addMesh(*engine, "Box", box, colours[i % 5], {x, 0.6f, z},
                      {float(i * 7), float(i * 23), 0}, {1, 0.6f + 0.1f * float(i % 4), 1.3f});
    }
    for (int i = 0; i < 8; ++i) {
        test::addMesh(*engine, "Ball", std::make_shared<MeshData>(buildSphere(0.6f)),
                      colours[i % 5], {float(i) * 1.6f - 5.6f, 1.5f, 13});
    }
    // Small shared cubes are baked into the merged buffers, mirrored ones too.
    auto cube = std::make_shared<const MeshData>(buildBox({1, 1, 1}));
    for (int i = 0; i < 6; ++i) {
        test::addMesh(*engine, "Cube", cube, colours[i % 5], {float(i) * 1.8f - 5, 0.4f, -3},
                      {0, float(i * 15), 0}, {i % 2 ? -0.8f : 0.8f, 0.8f, 0.8f});
    }
    test::addMesh(*engine, "Mirrored ramp", std::make_shared<MeshData>(buildRamp(2, 1, 3)), "white",
                  {6, 0.5f, 4}, {0, 30, 0}, {-1, 1, 1});

    Image batched = draw(gl::DrawPlanner::kStableFrames + 2);
    FrameStats batchedStats = render->stats();
    render->settings().batching = false;
    Image single = draw();
    FrameStats singleStats = render->stats();

    EXPECT_GT(batchedStats.mergedBatches, 0);
    EXPECT_GT(batchedStats.instancedGroups, 0);
    EXPECT_LT(batchedStats.drawCalls * 4, singleStats.drawCalls);
    // Every object, in the shadow and the main pass, and the day sky's dome and sun.
    EXPECT_EQ(singleStats.drawCalls, 2 * 46 + 2);
    // Instancing and merging round differently at triangle edges; nothing more may differ.
    int differing = 0;
    for (int y = 0; y < batched.height; ++y) {
        for (int x = 0; x < batched.width; ++x) {
            if (batched.at(x, y).distance(single.at(x, y)) > 6) ++differing;
        }
    }
    EXPECT_LT(differing, batched.width * batched.height / 500) << differing << " pixels differ";
}

struct DynamicMeshTest : test::GlRenderTest {};

TEST_F(DynamicMeshTest, ChangedVerticesShowInTheNextFrameEveryTime) {
    test::addCamera(*engine, "Cam", {0, 0, -4});
    GameObject& body = test::addMesh(
        *engine, "Body", std::make_shared<const MeshData>(buildBox({2, 2, 2})), "white");
    auto* filter = body.getComponent<MeshFilter>();
    MaterialDef flat = MaterialLibrary::defaultSky();
    flat.sky.lightIntensity = 0;
    flat.sky.ambient = Color{1, 1, 1, 1};
    render->materials().define("flat", flat);
    render->setSkybox(Material{"flat"});
    (void)filter->mutableMesh();  // the body's own instance, as a crash makes it

    struct Step {
        const char* name;
        Color colour;
    };
    // Four changes: each of the two vertex buffers is written twice.
    const Step steps[] = {
        // Into the second buffer.
        {"red", {1, 0, 0, 1}},
        // Back into the first, which the previous frame did not draw from.
        {"green", {0, 1, 0, 1}},
        // The second again: a stale upload would still show red.
        {"blue", {0, 0, 1, 1}},
        // The first again, with a colour it held before.
        {"red again", {1, 0, 0, 1}},
    };
    draw();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        MeshData& mesh = filter->mutableMesh();
        for (Color& c : mesh.colors) c = s.colour;
        Image image = draw();
        EXPECT_EQ(render->stats().bufferUpdates, 1);
        Rgb seen = image.median(kWidth / 2 - 4, kHeight / 2 - 4, kWidth / 2 + 4, kHeight / 2 + 4);
        Rgb full = Rgb::of(s.colour);
        // The lit colour is the vertex colour times the ambient light: its own channels only.
        for (auto [got, want] : {std::pair{seen.r, full.r}, {seen.g, full.g}, {seen.b, full.b}}) {
            EXPECT_TRUE(want ? got > 150 : got < 20) << seen;
        }
    }
    draw();
    EXPECT_EQ(render->stats().bufferUpdates, 0);  // unchanged: nothing uploaded
}

struct CameraSwitchTest : test::GlRenderTest {};

TEST_F(CameraSwitchTest, HidingTheShownCameraShowsTheOther) {
    // Two views of two boxes, far apart.
    Camera& red = test::addCamera(*engine, "Red view", {0, 0, -4});
    Camera& blue = test::addCamera(*engine, "Blue view", {100, 0, -4});
    test::addMesh(*engine, "Red", std::make_shared<const MeshData>(buildBox({2, 2, 2})), "red");
    test::addMesh(*engine, "Blue", std::make_shared<const MeshData>(buildBox({2, 2, 2})), "blue",
                  {100, 0, 0});
    auto centre = [&](const Image& i) {
        return i.median(kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3);
    };

    Rgb first = centre(draw());
    EXPECT_GT(first.r, first.b + 40) << first;
    red.gameObject().setActive(false);
    Rgb second = centre(draw());
    EXPECT_GT(second.b, second.r + 40) << second;
    // Shown again, it is first in scene order once more; a "MainCamera" tag beats the order.
    red.gameObject().setActive(true);
    blue.gameObject().setTag("MainCamera");
    Rgb third = centre(draw());
    EXPECT_GT(third.b, third.r + 40) << third;
}

struct TranslucencyTest : test::GlRenderTest {};

// A mesh whose colour's alpha is below 1 (the ghost car) lets what stands behind it show
// through in that share, hides nothing with its depth, and is itself hidden by what stands in
// front of it.
TEST_F(TranslucencyTest, ATranslucentMeshBlendsWithWhatIsBehindIt) {
    test::addCamera(*engine, "Cam", {0, 0, -6});
    test::addMesh(*engine, "Back", std::make_shared<const MeshData>(buildBox({8, 8, 0.2f})), "red",
                  {0, 0, 4});
    GameObject& glass = test::addMesh(
        *engine, "Glass", std::make_shared<const MeshData>(buildBox({2, 2, 2})), "blue", {0, 0, 0});
    auto centre = [&](const Image& i) {
        return i.median(kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3);
    };
    glass.setActive(false);
    const Rgb behind = centre(draw());
    glass.setActive(true);
    const Rgb opaque = centre(draw());
    glass.getComponent<MeshRenderer>()->color = {1, 1, 1, 0.5f};
    const Rgb half = centre(draw());
    ASSERT_GT(behind.distance(opaque), 60) << behind << " " << opaque;
    EXPECT_LE(half.distance({(behind.r + opaque.r) / 2, (behind.g + opaque.g) / 2,
                             (behind.b + opaque.b) / 2}),
              4)
        << "behind " << behind << ", opaque " << opaque << ", half " << half;

    // In front of the back wall's red, the opaque wall hides a translucent box behind it.
    glass.transform().setPosition({0, 0, 8});
    EXPECT_LE(centre(draw()).distance(behind), 2);
}

struct ScreenshotTest : test::GlRenderTest {};

TEST_F(ScreenshotTest, ARequestedScreenshotIsThePngOfThatFrame) {
    test::addCamera(*engine, "Cam", {0, 1, 0}, {-75, 0, 0});
    std::string path = std::string(TEST_BINARY_DIR) + "/render_test_screenshot.png";
    std::filesystem::remove(path);
    render->requestScreenshot(path);
    Image frame = draw();
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(png.size(), 33u);
    auto be32 = [&](std::size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(be32(16), frame.width);
    EXPECT_EQ(be32(20), frame.height);
    // The image data follows the signature and the header chunk; inflated, the first scanline
    // starts after its filter byte.
    const std::size_t idat = 8 + 25;
    ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    std::vector<unsigned char> raw(static_cast<std::size_t>(frame.width) * 3 + 1);
    uLongf rawSize = raw.size();
    // Only the first row is wanted: a short buffer stops inflation there.
    int status = uncompress(raw.data(), &rawSize, png.data() + idat + 8, be32(idat));
    ASSERT_TRUE(status == Z_OK || status == Z_BUF_ERROR) << status;
    EXPECT_EQ((Rgb{raw[1], raw[2], raw[3]}.distance(frame.at(0, 0))), 0);
    EXPECT_TRUE(log.contains("Render: screenshot saved " + path));
    std::filesystem::remove(path);
}

// A filled rectangle near the top-left corner.
class SquareOverlay : public test::PaintOverlay {
  protected:
    void paint(int, int) override {
        ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(10, 10), ImVec2(60, 60),
                                                      IM_COL32(255, 0, 255, 255));
    }
};

struct OverlayTest : test::GlRenderTest {};

TEST_F(OverlayTest, AnOverlaysDrawDataIsDrawnOverTheScene) {
    test::addCamera(*engine, "Cam", {0, 1, 0});
    SquareOverlay overlay;
    render->addOverlay(overlay);
    Image with = draw();
    EXPECT_NE(overlay.texture, 0u);
    EXPECT_LE(with.at(35, 35).distance({255, 0, 255}), 1) << with.at(35, 35);
    EXPECT_GT(with.at(100, 35).distance({255, 0, 255}), 100);  // outside the rectangle: the sky

    render->removeOverlay(overlay);
    Image without = draw();
    EXPECT_LE(without.at(35, 35).distance(without.at(100, 35)), 8);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct RenderScaleTest : test::GlRenderTest {};

TEST_F(RenderScaleTest, AReducedSceneIsStretchedOverTheWholeWindow) {
    test::addCamera(*engine, "Cam", {0, 0, -4});
    test::addMesh(*engine, "Box", std::make_shared<const MeshData>(buildBox({2, 2, 2})), "red");
    Image full = draw();
    render->settings().renderScale = 0.5f;
    Image half = draw();
    EXPECT_EQ(render->stats().renderScale, 0.5f);
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);
    // Away from edges the two agree; a scene left in a corner would not.
    for (Vec2 at : {Vec2(kWidth / 2, kHeight / 2), Vec2(20, 20), Vec2(kWidth - 20, kHeight - 20)}) {
        Rgb a = full.median(int(at.x) - 3, int(at.y) - 3, int(at.x) + 3, int(at.y) + 3);
        Rgb b = half.median(int(at.x) - 3, int(at.y) - 3, int(at.x) + 3, int(at.y) + 3);
        EXPECT_LE(a.distance(b), 4) << at.x << "," << at.y << ": " << a << " vs " << b;
    }
}

TEST_F(RenderScaleTest, DynamicResolutionFollowsHowLongFramesTake) {
    test::addCamera(*engine, "Cam", {0, 0, -4});
    render->settings().dynamicResolution = true;
    auto framesTaking = [&](double busyMs, int frames) {
        for (int i = 0; i < frames; ++i) {
            render->stats().busyMilliseconds = busyMs;
            engine->frame(1.0 / 60);
        }
    };
    // Twice the 16.7 ms budget: the scale steps down to its floor and stays there.
    framesTaking(33, 250);
    EXPECT_FLOAT_EQ(render->settings().renderScale, 0.5f);
    // Comfortably inside the budget: back to full size.
    framesTaking(8, 250);
    EXPECT_FLOAT_EQ(render->settings().renderScale, 1.0f);
    // Just inside it, once the average has settled there: no change either way.
    framesTaking(16, 60);
    render->settings().renderScale = 0.8f;
    framesTaking(16, 200);
    EXPECT_NEAR(render->settings().renderScale, 0.8f, 1e-5);
}

}  // namespace
}  // namespace engine
