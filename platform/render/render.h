#pragma once

#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/system.h"
#include "platform/render/effect_list.h"
#include "platform/render/frame_stats.h"
#include "platform/render/material_library.h"
#include "platform/render/render_settings.h"

namespace engine {

class Engine;
class OverlayDrawer;
class RenderBackend;

// The rendering service game code talks to (`engine.service<Render>()`): the scene's sky,
// screenshots, overlays, settings. It exists headless too, where nothing is drawn but every
// setting is kept. Add it as a system: at the end of each frame it has the backend draw (the
// debug lines of the DebugLines service among it) and takes the screenshots asked for.
class Render : public System {
  public:
    explicit Render(Engine& engine);
    ~Render() override;

    // The scene's sky material (a sky file under content/materials). A scene load puts the
    // default day sky back.
    void setSkybox(const Material& material) { m_skybox = material; }
    const Material& skybox() const { return m_skybox; }
    const MaterialDef& skyLook() { return m_materials.sky(m_skybox); }

    MaterialLibrary& materials() { return m_materials; }
    RenderSettings& settings() { return m_settings; }
    FrameStats& stats() { return m_stats; }
    // The particle emitters and skid marks that are active; they enter and leave it themselves.
    EffectList& effects() { return m_effects; }

    void addOverlay(OverlayDrawer& drawer);
    void removeOverlay(OverlayDrawer& drawer);
    const std::vector<OverlayDrawer*>& overlays() const { return m_overlays; }

    // Saves a PNG of the current frame once it is drawn, before it is shown. Headless runs
    // log that there is nothing to save.
    void requestScreenshot(std::string path);
    // Saves the frame drawn last; valid between the end of a frame and its presentation.
    bool saveScreenshotPng(const std::string& path);

    void attachBackend(RenderBackend* backend) { m_backend = backend; }
    RenderBackend* backend() const { return m_backend; }

    void endOfFrame() override;
    void sceneUnloading() override;

  private:
    Engine& m_engine;
    MaterialLibrary m_materials;
    Material m_skybox;
    RenderSettings m_settings;
    FrameStats m_stats;
    EffectList m_effects;
    std::vector<OverlayDrawer*> m_overlays;
    std::vector<std::string> m_screenshots;
    RenderBackend* m_backend = nullptr;
};

}  // namespace engine
