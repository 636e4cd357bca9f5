/*
 * Keeps the sky, overlays and screenshot requests between frames and leaves the drawing to
 * whichever backend is attached. Requests queue up until endOfFrame() has drawn, then go through
 * saveScreenshotPng(). Without a backend the state is still kept, and each save logs a line and
 * returns false.
 */
#include "platform/render/render.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/render_backend.h"

namespace engine {

Render::Render(Engine& engine) : m_engine(engine), m_materials(engine.assets(), engine.log()) {}

Render::~Render() = default;

// Stores a bare pointer, so a drawer must be removed before it is destroyed; adding it twice
// changes nothing.
void Render::addOverlay(OverlayDrawer& drawer) {
    if (std::find(m_overlays.begin(), m_overlays.end(), &drawer) == m_overlays.end())
        m_overlays.push_back(&drawer);
}

void Render::removeOverlay(OverlayDrawer& drawer) {
    auto it = std::find(m_overlays.begin(), m_overlays.end(), &drawer);
    if (it == m_overlays.end()) return;
    m_overlays.erase(it);
    if (m_backend) m_backend->overlayRemoved(drawer);
}

void Render::requestScreenshot(std::string path) { m_screenshots.push_back(std::move(path)); }

bool Render::saveScreenshotPng(const std::string& path) {
    if (!m_backend) {
        m_engine.log().write("Render: no window, no screenshot " + path);
        return false;
    }
    bool ok = m_backend->saveScreenshotPng(path);
    m_engine.log().write(ok ? "Render: screenshot saved " + path
                            : "Render: screenshot failed " + path);
    return ok;
}

void Render::endOfFrame() {
    if (m_backend) m_backend->drawFrame();
    // Taking the list first leaves a request made during saving for the next frame.
    auto shots = std::move(m_screenshots);
    m_screenshots.clear();
    for (const std::string& path : shots) (void)saveScreenshotPng(path);
}

void Render::sceneUnloading() { m_skybox = Material{}; }

}  // namespace engine
