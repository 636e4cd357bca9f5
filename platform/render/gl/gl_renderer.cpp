/*
 * Draws the scene with OpenGL, one frame per call of drawFrame. GlRenderer is a thin shell over
 * Impl, which owns the programs, passes and caches. A frame chooses its render size, gathers draw
 * items and splits them into lists, plans batches and uploads their instances together, then
 * issues the shadow, opaque, sky, light, translucent, particle and line passes before the
 * overlays. Several passes share the instance buffer, the mesh cache and the GL state set at the
 * start of the frame. Nothing is drawn until init() has succeeded.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/engine.h"
#include "platform/debug/debug_lines.h"
#include "platform/render/camera.h"
#include "platform/render/gl/debug_line_pass.h"
#include "platform/render/gl/draw_item.h"
#include "platform/render/gl/draw_planner.h"
#include "platform/render/gl/frame_time_overlay.h"
#include "platform/render/gl/gl_layout.h"
#include "platform/render/gl/gl_mesh_cache.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/imgui_overlay_pass.h"
#include "platform/render/gl/light_pass.h"
#include "platform/render/gl/mesh_program.h"
#include "platform/render/gl/particle_pass.h"
#include "platform/render/gl/pass_counters.h"
#include "platform/render/gl/scene_target.h"
#include "platform/render/gl/shadow_cache.h"
#include "platform/render/gl/sky_pass.h"
#include "platform/render/gl/translucent_pass.h"
#include "platform/render/png_writer.h"
#include "platform/render/render.h"
#include "platform/render/thread_stopwatch.h"

namespace engine {

using namespace gl;

namespace {

void setVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

struct GlRenderer::Impl {
    Engine& engine;
    Render& render;
    std::function<void(int&, int&)> drawableSize;

    MeshProgram mesh, shadowedMesh;  // without and with the shadow lookup
    GLuint depthProgram = 0;
    GLint depthViewProjection = -1;
    // Holds the instances of the whole plan; the shadow and main passes read different ranges of
    // it.
    GLuint instanceBuffer = 0;
    // Bytes in the buffer's store. It only grows, so a busy frame's size is kept for later ones.
    GLsizeiptr instanceCapacity = 0;

    ShadowCache shadowCache;
    SkyPass sky;
    DebugLinePass lines;
    SceneTarget sceneTarget;
    ResolutionController resolution;
    GlMeshCache meshes;
    DrawPlanner planner;
    RendererList renderers;
    std::vector<DrawItem> items;
    std::vector<DrawItem> translucent;  // drawn last, blended, in splitTranslucent's order
    TranslucentPass translucentPass;
    std::vector<DrawItem> lights;  // added over the opaque scene by the light pass
    LightPass lightPass;
    ParticlePass particles;
    // Refilled each frame so that prepared[i] belongs to plan.draws[i]; drawInstances relies on
    // the matching index.
    std::vector<GlMeshCache::GpuMesh*> prepared;  // per draw of the plan
    ImGuiOverlayPass overlays;
    FrameTimeOverlay frameTimes;
    PassCounters counters;
    // The window size of the last frame drawn, which readFrame uses. Zero means there is no frame
    // to read yet.
    int lastWidth = 0, lastHeight = 0;
    // Set as the last step of init(), so a start that failed halfway leaves drawFrame and
    // readFrame doing nothing.
    bool ready = false;

    Impl(Engine& e, Render& r, std::function<void(int&, int&)> size)
        : engine(e), render(r), drawableSize(std::move(size)) {}
    ~Impl();

    Status init();
    void resetState(int width, int height);
    void uploadInstances(const std::vector<GpuInstance>& instances);
    void drawInstances(const DrawPlanner::Plan& plan, std::size_t first, std::size_t end,
                       bool shadowPass, FrameStats& stats);
    void drawCells(const std::vector<const DrawPlanner::Cell*>& cells, std::size_t first,
                   std::size_t end, bool shadowPass, FrameStats& stats);
    void setMeshUniforms(const MeshProgram& p, const SkyLook& look, const Mat4& viewProjection,
                         Vec3 eye, const Mat4* shadowViewProjection);
    void drawOverlays(int width, int height, FrameStats& stats);
    void frame();
};

// Needs the GL context to be current. Deleting the name 0 is ignored by OpenGL, so the depth
// program and the instance buffer may still be unset here.
GlRenderer::Impl::~Impl() {
    glDeleteProgram(mesh.id);
    glDeleteProgram(shadowedMesh.id);
    glDeleteProgram(depthProgram);
    glDeleteBuffers(1, &instanceBuffer);
}

// Builds the programs first, then the passes, and returns at the first failure with that step's
// error.
Status GlRenderer::Impl::init() {
    Result<GLuint> plain = buildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    if (!plain) return Status::failure(plain.error());
    mesh.locate(*plain);
    Result<GLuint> shadowed = buildProgram("shadowed mesh", shaders::kMeshVertex,
                                           shaders::kMeshFragment, "#define SHADOWS 1\n");
    if (!shadowed) return Status::failure(shadowed.error());
    shadowedMesh.locate(*shadowed);
    Result<GLuint> depth =
        buildProgram("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment);
    if (!depth) return Status::failure(depth.error());
    depthProgram = *depth;
    depthViewProjection = glGetUniformLocation(depthProgram, "uViewProjection");
    if (Status s = sky.init(); !s) return s;
    if (Status s = lines.init(); !s) return s;
    if (Status s = lightPass.init(); !s) return s;
    if (Status s = particles.init(); !s) return s;
    if (!overlays.init()) return Status::failure("ImGui's OpenGL backend did not start");
    // glGetString can return null, hence the check. The software tier is applied before the shadow
    // cache is prepared, so that prepare() works from the settings it leaves.
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (rendererName && isSoftwareRasteriser(rendererName))
        useSoftwareTier(render.settings(), usableCores());
    // The eye and directions are placeholders: the call brings a framebuffer failure out at
    // start-up, and frame() prepares again with the real camera and sun.
    if (!shadowCache.prepare(render.settings(), Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0)))
        return Status::failure("shadow map: framebuffer incomplete");
    glGenBuffers(1, &instanceBuffer);
    // drawCells points no instance attributes although the mesh and depth shaders read them, so
    // merged cells depend on these defaults.
    setIdentityInstanceDefaults();
    ready = true;
    return {};
}

void GlRenderer::Impl::resetState(int width, int height) {
    // Overlays and whoever shares the context may have left anything set.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, the colour mask and the scissor box, so a leftover value of
    // one of them would keep old pixels or depths in the new frame.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise seen from outside, in our left-handed world
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Replaces the buffer's contents and leaves it bound to GL_ARRAY_BUFFER. Must run before the draws
// that read the plan's ranges.
void GlRenderer::Impl::uploadInstances(const std::vector<GpuInstance>& instances) {
    auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(GpuInstance));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Growing to twice the need avoids a new size every time a few objects appear. 1000 instances
    // of 112 bytes need 112000 bytes and reserve 224000; 100 need 11200 and get the minimum of
    // 65536.
    if (bytes > instanceCapacity) instanceCapacity = std::max<GLsizeiptr>(bytes * 2, 64 * 1024);
    // A fresh store each frame: the previous frame's draws may still read the old one.
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

// Issues the plan's draws from first up to, not including, end with the program already in use.
// The caller must have filled prepared and uploaded the plan's instances.
void GlRenderer::Impl::drawInstances(const DrawPlanner::Plan& plan, std::size_t first,
                                     std::size_t end, bool shadowPass, FrameStats& stats) {
    for (std::size_t i = first; i < end; ++i) {
        const DrawPlanner::MeshDraw& d = plan.draws[i];
        const DrawPlanner::Range& range = shadowPass ? d.shadow : d.main;
        // A draw can have instances in one pass and none in the other, for example a caster
        // outside the view.
        if (range.count == 0) continue;
        GlMeshCache::GpuMesh& g = *prepared[i];
        // The shadow pass takes the mesh's smaller shadow index list where it has one, with the
        // vertex array that belongs to it.
        bool coarse = shadowPass && g.shadowIndexCount > 0;
        GLsizei indexCount = coarse ? g.shadowIndexCount : g.indexCount;
        glBindVertexArray(coarse ? g.shadowVao[g.current] : g.vao[g.current]);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // OpenGL 3.3 has no base instance for a draw, so the range's start goes into the attribute
        // pointers: first = 10 begins 1120 bytes in. The pointers take the buffer bound at this
        // moment, so the bind above has to come first.
        pointInstanceAttributes(range.first * sizeof(GpuInstance));
        // A mirroring matrix reverses the winding on screen; without the switch, culling would
        // remove the outside faces and show the inside ones.
        glFrontFace(d.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(range.count));
        ++stats.drawCalls;
        if (shadowPass) ++stats.shadowDrawCalls;
        // 36 indices drawn for 10 instances count as 12 * 10 = 120 triangles.
        stats.triangles += static_cast<std::int64_t>(indexCount / 3) * range.count;
        if (!shadowPass && range.count > 1) ++stats.instancedGroups;
    }
    // Later draws, the merged cells among them, expect the frame's usual winding.
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

// Draws merged cells, each with one plain call and no instances, so a cell's vertices must already
// be in the space the program's view-projection expects. The caller chooses the program.
void GlRenderer::Impl::drawCells(const std::vector<const DrawPlanner::Cell*>& cells,
                                 std::size_t first, std::size_t end, bool shadowPass,
                                 FrameStats& stats) {
    for (std::size_t i = first; i < end; ++i) {
        const DrawPlanner::Cell* c = cells[i];
        GlMeshCache::GpuCell& g = meshes.cell(*c);
        // Shadow casters come first in a cell, so the shadow pass draws a prefix.
        GLsizei count = shadowPass ? static_cast<GLsizei>(c->castIndexCount) : g.indexCount;
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        if (shadowPass) ++stats.shadowDrawCalls;
        if (!shadowPass) ++stats.mergedBatches;
        stats.triangles += count / 3;
    }
    glBindVertexArray(0);
}

// Makes the program current and fills its uniforms. The last argument works as a switch: null
// skips the shadow uniforms, while any matrix turns them on and the values come from the shadow
// cache.
void GlRenderer::Impl::setMeshUniforms(const MeshProgram& p, const SkyLook& look,
                                       const Mat4& viewProjection, Vec3 eye,
                                       const Mat4* shadowViewProjection) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    setVec3(p.towardsSun, look.towardsSun());
    setVec3(p.lightColor, rgb(look.lightColor) * look.lightIntensity);
    setVec3(p.ambient, rgb(look.ambient));
    setVec3(p.fogColor, rgb(look.fogColor));
    glUniform2f(p.fogRange, look.fogStart, look.fogEnd);
    setVec3(p.cameraPosition, eye);
    if (!shadowViewProjection) return;
    Mat4 lookup = shadowCache.lookup();
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(lookup));
    glUniform1f(p.normalOffset, shadowCache.normalOffset());
    glUniform1f(p.shadowStrength, look.shadowStrength);
    // The shadow map sits on texture unit 1. Unit 0 is made active again afterwards, because code
    // that binds a texture without choosing a unit, such as the overlay pass, would otherwise
    // replace the map.
    glUniform1i(p.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowCache.texture());
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::Impl::drawOverlays(int width, int height, FrameStats& stats) {
    bool frameTimesShown = render.settings().showFrameTimes;
    // Returns before touching GL or ImGui when there is nothing to show.
    if (render.overlays().empty() && !frameTimesShown) return;
    // Overlays are layered by drawing order alone, so the frame times, drawn last, end up on top.
    // resetState turns both tests on again next frame.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    counters.begin(PassCounters::kOverlay);
    overlays.beginFrame();
    for (OverlayDrawer* drawer : render.overlays()) overlays.draw(*drawer, width, height);
    if (frameTimesShown) {
        // ImGui wants seconds: 16 ms becomes 0.016.
        overlays.drawOwn([&] { frameTimes.build(stats); }, width, height,
                         static_cast<float>(stats.frameMilliseconds / 1000));
    }
    counters.end();
}

// Draws one frame into the back buffer; presenting it is left to the caller. The order of the
// steps matters: planning and uploads before the draws, opaque before blended, and overlays last
// at full window size.
void GlRenderer::Impl::frame() {
    auto started = std::chrono::steady_clock::now();
    ThreadStopwatch phase;
    int width = 0, height = 0;
    drawableSize(width, height);
    // A window without area, such as a minimised one, draws nothing and keeps the earlier
    // statistics and size.
    if (width <= 0 || height <= 0) return;
    lastWidth = width;
    lastHeight = height;

    // The loop's timings of the previous frame stay; this frame's counts start afresh.
    FrameStats& stats = render.stats();
    // stats is a reference to the shared record, so the timings have to be copied out before it is
    // cleared.
    FrameStats previous = stats;
    stats = FrameStats{};
    stats.frameMilliseconds = previous.frameMilliseconds;
    stats.busyMilliseconds = previous.busyMilliseconds;
    stats.cpuMilliseconds = previous.cpuMilliseconds;
    stats.present = previous.present;
    RenderSettings& settings = render.settings();
    counters.beginFrame(settings.countFragments, stats);
    resetState(width, height);

    Camera* camera = Camera::shown(engine.scene());
    // Without a camera the window is cleared to black, but the mesh cache still ends its frame and
    // the overlays still appear.
    if (!camera) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        meshes.endFrame();
        stats.cpuMilliseconds = millisecondsSince(started);
        drawOverlays(width, height, stats);
        return;
    }

    // Uses the busy time carried over from the previous frame, so the choice follows the load one
    // frame late.
    float scale = resolution.choose(settings, stats.busyMilliseconds);
    // Rounded and kept at one pixel or more: 1280 wide at 0.75 gives 960.
    int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    int sceneHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // The off-screen target is requested only when the size differs from the window's. If it
    // cannot be had, the frame is drawn straight to the window at full size and reports a scale of
    // 1.
    bool scaled = (sceneWidth != width || sceneHeight != height) &&
                  sceneTarget.ensure(sceneWidth, sceneHeight);
    if (!scaled) sceneWidth = width, sceneHeight = height;
    stats.renderScale = scaled ? scale : 1.0f;

    const SkyLook& look = render.skyLook().sky;
    // A camera riding on a moving body (the in-vehicle view) is drawn from where the body is
    // drawn; no offset leaves the view as it is.
    const std::vector<DrawnPoses::Offset> none;
    auto* poses = engine.service<DrawnPoses>();
    const std::vector<DrawnPoses::Offset>& offsets = poses ? poses->drawnOffsets() : none;
    Mat4 view = camera->view() * glm::inverse(drawnOffset(offsets, camera->gameObject()));
    // The aspect ratio comes from the window, not the scaled target, since the picture is
    // stretched back over the window at the end.
    Mat4 projection = camera->projection(static_cast<float>(width) / static_cast<float>(height));
    Mat4 viewProjection = projection * view;
    Vec3 eye = camera->transform().position();
    Vec3 towardsSun = look.towardsSun();
    // No shadows from a light at or below the horizon, or one too faint to matter.
    bool shadows = settings.shadows && look.shadowStrength > 0 && look.lightIntensity > 0 &&
                   towardsSun.y > 0.02f &&
                   shadowCache.prepare(settings, eye, camera->transform().forward(), towardsSun);
    Mat4 shadowViewProjection = shadows ? shadowCache.viewProjection() : Mat4(1);

    gatherDrawItems(renderers, engine.scene(), render.materials(), items, offsets);
    // Both splits come before planning, because the light and translucent passes are handed lists
    // of their own.
    splitAdditive(items, lights);
    splitTranslucent(items, translucent, eye);
    stats.gather = phase.lap();
    Frustum viewFrustum(viewProjection);
    // Without shadows this is built from an identity matrix and not used: the planner gets null in
    // its place.
    Frustum shadowFrustum(shadowViewProjection);
    Frustum lookupFrustum(shadows ? shadowCache.neededViewProjection() : Mat4(1));
    const DrawPlanner::Plan& plan = planner.plan(
        items, viewFrustum, shadows ? &shadowFrustum : nullptr, settings.batching, &lookupFrustum);
    meshes.syncCells(planner.cells());
    prepared.clear();
    // The pointers are held until the draws are issued, so the cache must not move a mesh while
    // later ones are fetched.
    for (const DrawPlanner::MeshDraw& d : plan.draws)
        prepared.push_back(&meshes.get(d.mesh, d.version, instanceBuffer));
    // One upload serves both the shadow ranges and the main ranges, so it has to precede the first
    // shadow draw.
    uploadInstances(plan.instances);
    stats.objects = static_cast<int>(items.size());
    stats.objectsDrawn = plan.objectsDrawn;
    stats.bufferUpdates = meshes.updatesThisFrame();
    stats.cellsRebuilt = plan.cellsRebuilt;
    stats.plan = phase.lap();

    if (shadows) {
        glUseProgram(depthProgram);
        glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, glm::value_ptr(shadowViewProjection));
        // The merged cells are redrawn into the shadow map only when beginStill asks for it;
        // otherwise the pass goes straight on to the instanced casters.
        stats.stillShadowsDrawn = shadowCache.beginStill(plan.cellsShadow);
        if (stats.stillShadowsDrawn) {
            counters.begin(PassCounters::kStillShadow);
            drawCells(plan.cellsShadow, 0, plan.cellsShadow.size(), true, stats);
            counters.end();
        }
        shadowCache.beginMoving(plan.movingCasters);
        counters.begin(PassCounters::kShadow);
        // Walks all draws, and those with no shadow range are skipped inside.
        drawInstances(plan, 0, plan.draws.size(), true, stats);
        counters.end();
        shadowCache.end();
    }

    // The shadow pass draws into its own target, so the framebuffer and viewport are set again
    // even when no scaling is in use.
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneTarget.framebuffer() : 0);
    glViewport(0, 0, sceneWidth, sceneHeight);
    glClearColor(look.fogColor.r, look.fogColor.g, look.fogColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // What receives shadows first, nearest cells first, then the rest without the lookup: out
    // of the shadow volume nothing is in shadow, and what receives none (a level's floor far
    // below) would only pay for it. Drawn after the near cells, what they hide of the large
    // instanced shapes (the floor tiles) is skipped at the depth test instead of shaded.
    if (plan.shadowedCells > 0 || plan.shadowedDraws > 0) {
        setMeshUniforms(shadowedMesh, look, viewProjection, eye, &shadowViewProjection);
        counters.begin(PassCounters::kScene);
        // The planner puts the shadow receivers first in both lists. With 12 cells of which 5 are
        // shadowed, cells 0 to 4 are drawn here and 5 to 11 below with the plain program.
        drawCells(plan.cellsMain, 0, plan.shadowedCells, false, stats);
        drawInstances(plan, 0, plan.shadowedDraws, false, stats);
        counters.end();
        // A software rasteriser shades what is binned so far while the rest is issued.
        if (settings.splitMainPass) glFlush();
    }
    setMeshUniforms(mesh, look, viewProjection, eye, nullptr);
    counters.begin(PassCounters::kScenePlain);
    drawCells(plan.cellsMain, plan.shadowedCells, plan.cellsMain.size(), false, stats);
    drawInstances(plan, plan.shadowedDraws, plan.draws.size(), false, stats);
    counters.end();
    counters.begin(PassCounters::kSky);
    // Drawn after the opaque scene: the sky's vertices lie on the far plane, so the depth test can
    // reject it where something nearer is already drawn.
    sky.draw(view, projection, look, settings.skyDome, stats);
    counters.end();
    if (!lights.empty()) {
        counters.begin(PassCounters::kLights);
        lightPass.draw(lights, viewFrustum, viewProjection, eye, look, meshes, instanceBuffer,
                       stats);
        counters.end();
    }
    if (!translucent.empty()) {
        // The sky and lights may have changed the current program, so the plain mesh program is
        // set up again. Translucent surfaces therefore receive no shadows.
        setMeshUniforms(mesh, look, viewProjection, eye, nullptr);
        translucentPass.draw(translucent, viewFrustum, meshes, instanceBuffer, stats);
    }
    // Particles are prepared only while effects are on, and a count of zero skips the pass.
    if (settings.effects && particles.prepare(render.effects(), view, eye, look) > 0) {
        counters.begin(PassCounters::kParticles);
        particles.draw(viewProjection, eye, look, stats);
        counters.end();
    }
    if (settings.showDebugLines) {
        if (const DebugLines* debug = engine.service<DebugLines>())
            lines.draw(debug->lines(), viewProjection);
    }
    glUseProgram(0);
    // The scene is enlarged before the overlays are drawn, which keeps their text at the window's
    // full resolution.
    if (scaled) {
        sceneTarget.stretchOnto(width, height);
        glViewport(0, 0, width, height);
    }

    meshes.endFrame();
    // Measured up to here, so the overlays' own cost does not count.
    stats.cpuMilliseconds = millisecondsSince(started);
    drawOverlays(width, height, stats);
    // This lap includes the overlays, unlike cpuMilliseconds, and is stored after the frame-time
    // overlay has been built.
    stats.issue = phase.lap();
}

// The engine and render objects are held by reference and must outlive the renderer.
GlRenderer::GlRenderer(Engine& engine, Render& render, std::function<void(int&, int&)> drawableSize)
    : m_impl(std::make_unique<Impl>(engine, render, std::move(drawableSize))) {}

// Detaches only if this renderer is still the attached one, so a backend that has since taken its
// place stays.
GlRenderer::~GlRenderer() {
    if (m_impl->render.backend() == this) m_impl->render.attachBackend(nullptr);
}

// Attaches to Render only on success, so a failed renderer is never installed as the backend.
Status GlRenderer::init() {
    Status s = m_impl->init();
    if (s) m_impl->render.attachBackend(this);
    return s;
}

void GlRenderer::drawFrame() {
    if (m_impl->ready) m_impl->frame();
}

bool GlRenderer::saveScreenshotPng(const std::string& path) {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    return readFrame(rgb, w, h) && writePng(path, w, h, 3, rgb.data());
}

// Copies the last frame as tightly packed RGB, top row first. It reads the back buffer, whose
// contents are undefined after a swap, so call it between drawing and presenting. On failure the
// outputs stay untouched.
bool GlRenderer::readFrame(std::vector<std::uint8_t>& rgb, int& width, int& height) {
    int w = m_impl->lastWidth, h = m_impl->lastHeight;
    if (!m_impl->ready || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows run bottom to top; the framebuffer's alpha is not part of the picture.
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Flips the picture: in a frame 1080 rows high, output row 0 comes from OpenGL's row 1079.
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

// Must be called while the context is current, since it may delete the drawer's font texture.
void GlRenderer::overlayRemoved(OverlayDrawer& drawer) { m_impl->overlays.forget(drawer); }

}  // namespace engine
