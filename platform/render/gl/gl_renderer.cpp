#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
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
        cameraPosition, shadowStrength, shadowMap;

    void locate(GLuint program) {
        id = program;
        auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
        viewProjection = u("uViewProjection");
        shadowMatrix = u("uShadowMatrix");
        normalOffset = u("uNormalOffset");
        towardsSun = u("uTowardsSun");
        lightColor = u("uLightColor");
        ambient = u("uAmbient");
        fogColor = u("uFogColor");
        fogRange = u("uFogRange");
        cameraPosition = u("uCameraPosition");
        shadowStrength = u("uShadowStrength");
        shadowMap = u("uShadowMap");
    }
};

struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection, zenith, horizon, ground, towardsSun, discColor, discEdge, glow, stars;

    void locate(GLuint program) {
        id = program;
        auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
        inverseViewProjection = u("uInverseViewProjection");
        zenith = u("uZenith");
        horizon = u("uHorizon");
        ground = u("uGround");
        towardsSun = u("uTowardsSun");
        discColor = u("uDiscColor");
        discEdge = u("uDiscEdge");
        glow = u("uGlow");
        stars = u("uStars");
    }
};

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

void setVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

struct GlRenderer::Impl {
    Engine& engine;
    Render& render;
    std::function<void(int&, int&)> drawableSize;

    MeshProgram mesh, shadowedMesh;
    GLuint depthProgram = 0;
    GLint depthViewProjection = -1;
    SkyProgram sky, starrySky;
    GLuint lineProgram = 0;
    GLint lineViewProjection = -1;

    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint emptyVao = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    GLsizeiptr lineCapacity = 0;

    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    // The scene at a reduced size, stretched over the window afterwards.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    double busyAverage = 0;  // milliseconds, smoothed
    int framesSinceScaleChange = 0;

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
    bool ensureSceneTarget(int width, int height);
    float chooseScale(FrameStats& stats);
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
    glDeleteProgram(shadowedMesh.id);
    glDeleteProgram(depthProgram);
    glDeleteProgram(sky.id);
    glDeleteProgram(starrySky.id);
    glDeleteProgram(lineProgram);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTexture);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteRenderbuffers(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
}

Status GlRenderer::Impl::init() {
    struct Build {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* defines;
        GLuint* out;
    };
    GLuint meshId = 0, shadowedId = 0, skyId = 0, starryId = 0;
    const Build builds[] = {
        {"mesh", shaders::kMeshVertex, shaders::kMeshFragment, "", &meshId},
        {"shadowed mesh", shaders::kMeshVertex, shaders::kMeshFragment, "#define SHADOWS 1\n", &shadowedId},
        {"shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, "", &depthProgram},
        {"sky", shaders::kSkyVertex, shaders::kSkyFragment, "", &skyId},
        {"starry sky", shaders::kSkyVertex, shaders::kSkyFragment, "#define STARS 1\n", &starryId},
        {"debug lines", shaders::kLineVertex, shaders::kLineFragment, "", &lineProgram},
    };
    for (const Build& b : builds) {
        Result<GLuint> p = buildProgram(b.name, b.vertex, b.fragment, b.defines);
        if (!p) return Status::failure(p.error());
        *b.out = *p;
    }
    mesh.locate(meshId);
    shadowedMesh.locate(shadowedId);
    sky.locate(skyId);
    starrySky.locate(starryId);
    depthViewProjection = glGetUniformLocation(depthProgram, "uViewProjection");
    lineViewProjection = glGetUniformLocation(lineProgram, "uViewProjection");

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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, std::getenv("X_NEAREST") ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, std::getenv("X_NEAREST") ? GL_NEAREST : GL_LINEAR);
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

bool GlRenderer::Impl::ensureSceneTarget(int width, int height) {
    if (sceneFbo && width == sceneWidth && height == sceneHeight) return true;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneWidth = width;
    sceneHeight = height;
    return complete;
}

float GlRenderer::Impl::chooseScale(FrameStats& stats) {
    RenderSettings& settings = render.settings();
    if (settings.dynamicResolution && stats.busyMilliseconds > 0) {
        busyAverage = busyAverage > 0 ? busyAverage * 0.9 + stats.busyMilliseconds * 0.1 : stats.busyMilliseconds;
        // Steps wait for the average to follow the last one, so the scale does not swing.
        if (++framesSinceScaleChange >= 20) {
            float target = settings.targetFrameMilliseconds;
            if (busyAverage > target * 1.05 && settings.renderScale > 0.5f) {
                settings.renderScale -= 0.05f;
                framesSinceScaleChange = 0;
            } else if (busyAverage < target * 0.75 && settings.renderScale < 1) {
                settings.renderScale += 0.05f;
                framesSinceScaleChange = 0;
            }
        }
    }
    settings.renderScale = std::clamp(settings.renderScale, 0.5f, 1.0f);
    return settings.renderScale;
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
    const SkyProgram& sky = look.stars > 0 ? starrySky : this->sky;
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
    FrameStats previous = stats;
    stats = FrameStats{};
    stats.frameMilliseconds = previous.frameMilliseconds;
    stats.busyMilliseconds = previous.busyMilliseconds;
    stats.cpuMilliseconds = previous.cpuMilliseconds;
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

    float scale = chooseScale(stats);
    int sceneW = std::max(1, static_cast<int>(std::lround(width * scale)));
    int sceneH = std::max(1, static_cast<int>(std::lround(height * scale)));
    bool scaled = (sceneW != width || sceneH != height) && ensureSceneTarget(sceneW, sceneH);
    if (!scaled) sceneW = width, sceneH = height;
    stats.renderScale = scaled ? scale : 1.0f;
    GLuint target = scaled ? sceneFbo : 0;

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
        glClear(GL_DEPTH_BUFFER_BIT);
        // A ring of cleared texels: lookups outside the box clamp onto it and come out lit.
        glViewport(1, 1, shadowSize - 2, shadowSize - 2);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depthProgram);
        glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, glm::value_ptr(shadowViewProjection));
        drawMeshes(plan, true, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, sceneW, sceneH);

    glClearColor(look.fogColor.r, look.fogColor.g, look.fogColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const MeshProgram& mesh = shadows ? shadowedMesh : this->mesh;
    glUseProgram(mesh.id);
    float inset = static_cast<float>(shadowSize - 2) / static_cast<float>(shadowSize);
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f * inset, 0.5f * inset, 0.5f));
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
    glUniform1i(mesh.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    drawMeshes(plan, false, stats);

    drawSky(view, projection, look);
    if (settings.showDebugLines) drawLines(viewProjection);
    glUseProgram(0);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }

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
