#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/engine.h"
#include "platform/debug/debug_lines.h"
#include "platform/render/camera.h"
#include "platform/render/gl/draw_item.h"
#include "platform/render/gl/draw_planner.h"
#include "platform/render/gl/frame_time_overlay.h"
#include "platform/render/gl/gl_layout.h"
#include "platform/render/gl/gl_mesh_cache.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/imgui_overlay_pass.h"
#include "platform/render/png_writer.h"
#include "platform/render/render.h"

namespace engine {

using namespace gl;

namespace {

struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, shadowMatrix, normalOffset, towardsSun, lightColor, ambient, fogColor, fogRange,
        cameraPosition, shadowStrength, shadowTexel, shadowMap;
};

struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection, zenith, horizon, ground, towardsSun, discColor, discEdge, glow, stars;
};

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

void setVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

struct GlRenderer::Impl {
    Engine& engine;
    Render& render;
    std::function<void(int&, int&)> drawableSize;

    MeshProgram mesh;
    GLuint depthProgram = 0;
    GLint depthViewProjection = -1;
    SkyProgram sky;
    GLuint lineProgram = 0;
    GLint lineViewProjection = -1;

    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint emptyVao = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    GLsizeiptr lineCapacity = 0;

    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;

    GlMeshCache meshes;
    DrawPlanner planner;
    std::vector<DrawItem> items;
    std::vector<GlMeshCache::GpuMesh*> prepared;
    ImGuiOverlayPass overlays;
    FrameTimeOverlay frameTimes;
    int lastWidth = 0, lastHeight = 0;
    bool ready = false;

    Impl(Engine& e, Render& r, std::function<void(int&, int&)> size)
        : engine(e), render(r), drawableSize(std::move(size)) {}
    ~Impl();

    Status init();
    bool ensureShadowMap(int size);
    void uploadInstances(const std::vector<GpuInstance>& instances);
    void drawMeshes(const DrawPlanner::Plan& plan, bool shadowPass, FrameStats& stats);
    void drawSky(const Mat4& view, const Mat4& projection, const SkyLook& look);
    void drawLines(const Mat4& viewProjection);
    void drawOverlays(int width, int height, FrameStats& stats);
    void frame();
};

GlRenderer::Impl::~Impl() {
    if (!ready) return;
    glDeleteProgram(mesh.id);
    glDeleteProgram(depthProgram);
    glDeleteProgram(sky.id);
    glDeleteProgram(lineProgram);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTexture);
}

Status GlRenderer::Impl::init() {
    Result<GLuint> m = buildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    if (!m) return Status::failure(m.error());
    Result<GLuint> d = buildProgram("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment);
    if (!d) return Status::failure(d.error());
    Result<GLuint> s = buildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    if (!s) return Status::failure(s.error());
    Result<GLuint> l = buildProgram("debug lines", shaders::kLineVertex, shaders::kLineFragment);
    if (!l) return Status::failure(l.error());

    mesh.id = *m;
    auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    mesh.viewProjection = u(mesh.id, "uViewProjection");
    mesh.shadowMatrix = u(mesh.id, "uShadowMatrix");
    mesh.normalOffset = u(mesh.id, "uNormalOffset");
    mesh.towardsSun = u(mesh.id, "uTowardsSun");
    mesh.lightColor = u(mesh.id, "uLightColor");
    mesh.ambient = u(mesh.id, "uAmbient");
    mesh.fogColor = u(mesh.id, "uFogColor");
    mesh.fogRange = u(mesh.id, "uFogRange");
    mesh.cameraPosition = u(mesh.id, "uCameraPosition");
    mesh.shadowStrength = u(mesh.id, "uShadowStrength");
    mesh.shadowTexel = u(mesh.id, "uShadowTexel");
    mesh.shadowMap = u(mesh.id, "uShadowMap");
    depthProgram = *d;
    depthViewProjection = u(depthProgram, "uViewProjection");
    sky.id = *s;
    sky.inverseViewProjection = u(sky.id, "uInverseViewProjection");
    sky.zenith = u(sky.id, "uZenith");
    sky.horizon = u(sky.id, "uHorizon");
    sky.ground = u(sky.id, "uGround");
    sky.towardsSun = u(sky.id, "uTowardsSun");
    sky.discColor = u(sky.id, "uDiscColor");
    sky.discEdge = u(sky.id, "uDiscEdge");
    sky.glow = u(sky.id, "uGlow");
    sky.stars = u(sky.id, "uStars");
    lineProgram = *l;
    lineViewProjection = u(lineProgram, "uViewProjection");

    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &lineBuffer);
    glGenVertexArrays(1, &lineVao);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    pointVertexAttributes();
    glBindVertexArray(0);
    setIdentityInstanceDefaults();

    if (!overlays.init()) return Status::failure("ImGui's OpenGL backend did not start");
    ready = true;
    if (!ensureShadowMap(render.settings().shadowMapSize)) return Status::failure("shadow map: framebuffer incomplete");
    return {};
}

bool GlRenderer::Impl::ensureShadowMap(int size) {
    size = std::clamp(size, 256, 4096);
    if (size == shadowSize) return true;
    if (!shadowTexture) glGenTextures(1, &shadowTexture);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
    return complete;
}

void GlRenderer::Impl::uploadInstances(const std::vector<GpuInstance>& instances) {
    auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(GpuInstance));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max<GLsizeiptr>(bytes * 2, 64 * 1024);
    }
    // A fresh store each frame: the previous frame's draws may still read the old one.
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

void GlRenderer::Impl::drawMeshes(const DrawPlanner::Plan& plan, bool shadowPass, FrameStats& stats) {
    for (std::size_t i = 0; i < plan.draws.size(); ++i) {
        const DrawPlanner::MeshDraw& d = plan.draws[i];
        const DrawPlanner::Range& range = shadowPass ? d.shadow : d.main;
        if (range.count == 0) continue;
        GlMeshCache::GpuMesh& g = *prepared[i];
        glBindVertexArray(g.vao[g.current]);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        pointInstanceAttributes(range.first * sizeof(GpuInstance));
        glFrontFace(d.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(range.count));
        ++stats.drawCalls;
        if (shadowPass) ++stats.shadowDrawCalls;
        stats.triangles += static_cast<std::int64_t>(g.indexCount / 3) * range.count;
        if (!shadowPass && range.count > 1) ++stats.instancedGroups;
    }
    glFrontFace(GL_CW);
    const auto& cells = shadowPass ? plan.cellsShadow : plan.cellsMain;
    for (const DrawPlanner::Cell* c : cells) {
        GlMeshCache::GpuCell& g = meshes.cell(*c);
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

void GlRenderer::Impl::drawSky(const Mat4& view, const Mat4& projection, const SkyLook& look) {
    Mat4 rotationOnly = Mat4(glm::mat3(view));
    Mat4 inverse = glm::inverse(projection * rotationOnly);
    glUseProgram(sky.id);
    glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    setVec3(sky.zenith, rgb(look.zenith));
    setVec3(sky.horizon, rgb(look.horizon));
    setVec3(sky.ground, rgb(look.ground));
    setVec3(sky.towardsSun, look.towardsSun());
    setVec3(sky.discColor, rgb(look.discColor));
    float radius = glm::radians(look.discSize * 0.5f);
    if (radius > 0) {
        glUniform2f(sky.discEdge, std::cos(radius), std::cos(radius * 1.15f));
    } else {
        glUniform2f(sky.discEdge, 2.0f, 1.9f);
    }
    glUniform1f(sky.glow, look.discGlow);
    glUniform1f(sky.stars, look.stars);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GlRenderer::Impl::drawLines(const Mat4& viewProjection) {
    const DebugLines* service = engine.service<DebugLines>();
    if (!service || service->lines().empty()) return;
    const auto& lines = service->lines();
    std::vector<GpuVertex> vertices;
    vertices.reserve(lines.size() * 2);
    for (const DebugLines::Line& l : lines) {
        for (Vec3 p : {l.from, l.to}) {
            GpuVertex v{};
            v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
            v.color[0] = toByte(l.color.r), v.color[1] = toByte(l.color.g), v.color[2] = toByte(l.color.b);
            v.color[3] = toByte(l.color.a);
            vertices.push_back(v);
        }
    }
    auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex));
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    lineCapacity = std::max(lineCapacity, bytes);
    glBufferData(GL_ARRAY_BUFFER, lineCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    glUseProgram(lineProgram);
    glUniformMatrix4fv(lineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glDepthMask(GL_FALSE);
    glBindVertexArray(lineVao);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::drawOverlays(int width, int height, FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    bool frameTimesShown = render.settings().showFrameTimes;
    if (render.overlays().empty() && !frameTimesShown) return;
    overlays.beginFrame();
    for (OverlayDrawer* drawer : render.overlays()) overlays.draw(*drawer, width, height);
    if (frameTimesShown) {
        overlays.drawOwn([&] { frameTimes.build(stats); }, width, height,
                         static_cast<float>(stats.frameMilliseconds / 1000));
    }
}

void GlRenderer::Impl::frame() {
    auto started = std::chrono::steady_clock::now();
    int width = 0, height = 0;
    drawableSize(width, height);
    if (width <= 0 || height <= 0) return;
    lastWidth = width;
    lastHeight = height;

    FrameStats& stats = render.stats();
    double frameMs = stats.frameMilliseconds;
    double previousCpu = stats.cpuMilliseconds;
    stats = FrameStats{};
    stats.frameMilliseconds = frameMs;
    stats.cpuMilliseconds = previousCpu;
    const RenderSettings& settings = render.settings();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    Camera* camera = Camera::shown(engine.scene());
    if (!camera) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawOverlays(width, height, stats);
        meshes.endFrame();
        stats.cpuMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return;
    }

    const SkyLook& look = render.skyLook().sky;
    Mat4 view = camera->view();
    Mat4 projection = camera->projection(static_cast<float>(width) / static_cast<float>(height));
    Mat4 viewProjection = projection * view;
    Vec3 eye = camera->transform().position();
    Vec3 forward = camera->transform().forward();
    Vec3 towardsSun = look.towardsSun();

    bool shadows = settings.shadows && look.shadowStrength > 0 && look.lightIntensity > 0 && towardsSun.y > 0.02f;
    Mat4 shadowViewProjection(1);
    float shadowRadius = std::max(settings.shadowDistance * 0.5f, 1.0f);
    if (shadows && !ensureShadowMap(settings.shadowMapSize)) shadows = false;
    if (shadows) {
        Vec3 centre = eye + forward * shadowRadius;
        Vec3 up = std::abs(towardsSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        Mat4 lightView = glm::lookAtLH(centre + towardsSun * (shadowRadius * 3), centre, up);
        Mat4 lightProjection = glm::orthoLH_NO(-shadowRadius, shadowRadius, -shadowRadius, shadowRadius, 0.1f,
                                               shadowRadius * 6);
        // Moving the box by whole texels keeps shadow edges from crawling as the camera moves.
        float texel = 2 * shadowRadius / static_cast<float>(shadowSize);
        Vec4 c = lightView * Vec4(centre, 1);
        Vec2 offset(c.x - std::round(c.x / texel) * texel, c.y - std::round(c.y / texel) * texel);
        Mat4 snap = glm::translate(Mat4(1), Vec3(-offset.x / shadowRadius, -offset.y / shadowRadius, 0));
        shadowViewProjection = snap * lightProjection * lightView;
    }

    gatherDrawItems(engine.scene(), render.materials(), items);
    Frustum viewFrustum(viewProjection);
    Frustum shadowFrustum(shadowViewProjection);
    const DrawPlanner::Plan& plan = planner.plan(items, viewFrustum, shadows ? &shadowFrustum : nullptr, settings.batching);
    meshes.syncCells(planner.cells());
    prepared.clear();
    for (const DrawPlanner::MeshDraw& d : plan.draws) prepared.push_back(&meshes.get(d.mesh, d.version, instanceBuffer));
    uploadInstances(plan.instances);
    stats.objects = static_cast<int>(items.size());
    stats.objectsDrawn = plan.objectsDrawn;
    stats.bufferUpdates = meshes.updatesThisFrame();

    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depthProgram);
        glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, glm::value_ptr(shadowViewProjection));
        drawMeshes(plan, true, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }

    glClearColor(look.fogColor.r, look.fogColor.g, look.fogColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(mesh.id);
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    Mat4 shadowMatrix = bias * shadowViewProjection;
    glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(mesh.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1f(mesh.normalOffset, shadows ? 1.5f * 2 * shadowRadius / static_cast<float>(shadowSize) : 0.0f);
    setVec3(mesh.towardsSun, towardsSun);
    setVec3(mesh.lightColor, rgb(look.lightColor) * look.lightIntensity);
    setVec3(mesh.ambient, rgb(look.ambient));
    setVec3(mesh.fogColor, rgb(look.fogColor));
    glUniform2f(mesh.fogRange, look.fogStart, look.fogEnd);
    setVec3(mesh.cameraPosition, eye);
    glUniform1f(mesh.shadowStrength, shadows ? look.shadowStrength : 0.0f);
    glUniform1f(mesh.shadowTexel, 1.0f / static_cast<float>(shadowSize));
    glUniform1i(mesh.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    drawMeshes(plan, false, stats);

    drawSky(view, projection, look);
    if (settings.showDebugLines) drawLines(viewProjection);
    glUseProgram(0);

    meshes.endFrame();
    // The overlay shows the cost of gathering and issuing this frame; it is measured up to
    // here so the overlay itself does not count.
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    drawOverlays(width, height, stats);
}

GlRenderer::GlRenderer(Engine& engine, Render& render, std::function<void(int&, int&)> drawableSize)
    : m(std::make_unique<Impl>(engine, render, std::move(drawableSize))) {}

GlRenderer::~GlRenderer() {
    if (m->render.backend() == this) m->render.attachBackend(nullptr);
}

Status GlRenderer::init() {
    Status s = m->init();
    if (s) m->render.attachBackend(this);
    return s;
}

void GlRenderer::drawFrame() {
    if (m->ready) m->frame();
}

bool GlRenderer::saveScreenshotPng(const std::string& path) {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    return readFrame(rgb, w, h) && writePng(path, w, h, 3, rgb.data());
}

bool GlRenderer::readFrame(std::vector<std::uint8_t>& rgb, int& width, int& height) {
    int w = m->lastWidth, h = m->lastHeight;
    if (!m->ready || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows run bottom to top; the picture's alpha is whatever the framebuffer kept.
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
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

void GlRenderer::overlayRemoved(OverlayDrawer& drawer) { m->overlays.forget(drawer); }

}  // namespace engine
