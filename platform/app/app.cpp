/*
 * Handles the requests game code makes of the device and tells listeners when focus changes. The
 * rules common to the builds sit here: the link check, the log lines and the dropping of repeated
 * focus reports. The virtual applySleepTimeout() and openInSystem() do the device part.
 */
#include "platform/app/app.h"

#include <algorithm>

#include "platform/app/link_filter.h"
#include "platform/core/engine.h"

namespace engine {

void App::setSleepTimeout(SleepTimeout timeout) {
    m_sleepTimeout = timeout;
    applySleepTimeout(timeout);
}

bool App::openURL(std::string_view url) {
    std::string link(url);
    if (!isWebLink(url)) {
        m_engine.log().write("App: refused to open \"" + link +
                             "\": only http and https links are opened");
        return false;
    }
    if (!openInSystem(link)) {
        m_engine.log().write("App: the system could not open \"" + link + "\"");
        return false;
    }
    return true;
}

void App::quit() { m_engine.requestQuit(); }

int App::addFocusListener(std::function<void(bool paused)> listener) {
    int id = m_nextListener++;
    m_focusListeners.emplace_back(id, std::move(listener));
    return id;
}

void App::removeFocusListener(int id) {
    std::erase_if(m_focusListeners, [id](const auto& entry) { return entry.first == id; });
}

void App::setPausedByFocus(bool paused) {
    if (paused == m_pausedByFocus) return;
    m_pausedByFocus = paused;
    // A listener may add or remove listeners; walk a copy.
    auto listeners = m_focusListeners;
    // A listener removed during this walk is still called once more, and one added during it first
    // hears the next change.
    for (auto& [id, listener] : listeners) listener(paused);
}

}  // namespace engine
