/*
 * Answers the app's requests by asking the window or SDL each time; sizes are not cached, so they
 * follow the window as it changes.
 */
#include "platform/window/desktop_app.h"

#include <SDL2/SDL.h>

#include "platform/window/window_surface.h"

namespace engine {

int DesktopApp::screenWidth() const {
    int w = 0, h = 0;
    m_window.drawableSize(w, h);
    return w;
}

int DesktopApp::screenHeight() const {
    int w = 0, h = 0;
    m_window.drawableSize(w, h);
    return h;
}

void DesktopApp::applySleepTimeout(SleepTimeout timeout) {
    if (timeout == SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        // Any value but NeverSleep leaves the screen to the system's own settings.
        SDL_EnableScreenSaver();
    }
}

bool DesktopApp::openInSystem(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
