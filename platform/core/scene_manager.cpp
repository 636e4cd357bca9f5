/*
 * Maps scene names to build indices and files, and carries a requested load through to the live
 * scene. load() reads and builds the scene during the call, while loadAsync() leaves that to later
 * steps; both park the request in m_pending, which holds one at a time. hasPendingActivation()
 * moves an asynchronous request on by a stage per call, and applyPending() empties the slot and
 * replaces the scene. loadNow() bypasses the slot and replaces the scene before it returns.
 */
#include "platform/core/scene_manager.h"

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/store/prefs.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : m_engine(engine) {}

SceneManager::~SceneManager() = default;

std::string SceneManager::fileOf(std::string_view name) const {
    return m_engine.contentDir() + "/scenes/" + std::string(name) + ".json";
}

// m_names is replaced only after the whole list has passed, so a refused file leaves the earlier
// list in force. A name's position in the file becomes its build index.
Status SceneManager::readBuildList() {
    std::string path = m_engine.contentDir() + "/scenes/build_list.json";
    std::ifstream in(path);
    if (!in) return Status::failure("build_list.json: cannot be read (" + path + ")");
    std::stringstream ss;
    ss << in.rdbuf();
    // Text that does not parse becomes a null Json here and fails the is_object test, so it gives
    // the same message as a wrong shape.
    Json doc = tryJsonText(ss.str()).value_or(Json());
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return Status::failure("build_list.json: expected {\"scenes\": [\"name\", ...]}");
    std::vector<std::string> names;
    for (const Json& n : doc["scenes"]) {
        if (!n.is_string() || n.get<std::string>().empty())
            return Status::failure("build_list.json: scenes: " + describeJson(n) +
                                   ", expected a scene name");
        names.push_back(n.get<std::string>());
    }
    if (names.empty()) return Status::failure("build_list.json: scenes: the list is empty");
    m_names = std::move(names);
    return {};
}

int SceneManager::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::checkName(std::string_view name, int& index) {
    index = indexOf(name);
    if (index < 0) {
        m_engine.log().write("Scene \"" + std::string(name) +
                             "\" is not in the build list; the current scene stays");
        return false;
    }
    return true;
}

bool SceneManager::checkIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_names.size())) {
        m_engine.log().write(
            "Scene index " + std::to_string(index) + " is not in the build list (0 to " +
            std::to_string(static_cast<int>(m_names.size()) - 1) + "); the current scene stays");
        return false;
    }
    return true;
}

// The index must already have passed checkName or checkIndex. A synchronous load is built right
// here and starts at stage 2; only the change of scene waits for applyPending(). A refused file is
// kept as a failed result and logged there.
std::shared_ptr<AsyncLoad> SceneManager::begin(int index, bool async) {
    auto p = std::make_unique<Pending>();
    p->name = m_names[static_cast<std::size_t>(index)];
    p->index = index;
    p->async = std::make_shared<AsyncLoad>();
    if (!async) {
        p->result.emplace(loadSceneFile(fileOf(p->name), m_engine.registry(), m_engine.assets()));
        p->stage = 2;
    }
    auto handle = p->async;
    // A newer request replaces one still in progress.
    m_pending = std::move(p);
    return handle;
}

// Stage 0 reads the text and stage 1 parses and builds it. An unreadable file goes from 0 straight
// to 2 with a failed result, so success and failure both leave through applyPending().
void SceneManager::advance(Pending& p) {
    const std::string file = fileOf(p.name);
    if (p.stage == 0) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            p.result.emplace(
                Result<SceneContent>::failure(p.name + ".json: cannot be read (" + file + ")"));
            p.stage = 2;
            return;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        p.text = ss.str();
        p.stage = 1;
        p.async->m_progress = 0.5f;
    } else if (p.stage == 1) {
        p.result.emplace(
            loadSceneText(p.text, p.name + ".json", m_engine.registry(), m_engine.assets()));
        p.text.clear();
        p.stage = 2;
    }
}

void SceneManager::load(std::string_view name) {
    int index;
    if (checkName(name, index)) begin(index, false);
}

void SceneManager::load(int buildIndex) {
    if (checkIndex(buildIndex)) begin(buildIndex, false);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) {
    int index;
    if (!checkName(name, index)) {
        // A refused request still gets a handle, already failed and done, so a caller polling
        // isDone() stops at once and needs no null check.
        auto failed = std::make_shared<AsyncLoad>();
        failed->m_failed = true;
        failed->m_done = true;
        return failed;
    }
    return begin(index, true);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex) {
    if (!checkIndex(buildIndex)) {
        auto failed = std::make_shared<AsyncLoad>();
        failed->m_failed = true;
        failed->m_done = true;
        return failed;
    }
    return begin(buildIndex, true);
}

// Errors are returned, not logged. A request waiting in m_pending stays there and can still take
// effect later.
Status SceneManager::loadNow(std::string_view name) {
    int index = indexOf(name);
    if (index < 0)
        return Status::failure("scene \"" + std::string(name) + "\" is not in the build list");
    auto content = loadSceneFile(fileOf(name), m_engine.registry(), m_engine.assets());
    if (!content) return Status::failure(content.error());
    activate(content, std::string(name), index);
    return {};
}

void SceneManager::loadNow(SceneContent content, std::string name, int buildIndex) {
    m_engine.prefs().retryUnsaved();
    m_engine.scene().replace({}, std::move(content.roots), std::move(name), buildIndex);
}

// This is more than a query: below stage 2 each call does one stage's work and answers false, even
// the call that reaches stage 2. An asynchronous load of a readable file is therefore ready on the
// third call at the earliest, a synchronous one on the first. A failed load waits for
// allowSceneActivation as well.
bool SceneManager::hasPendingActivation(EngineKey) {
    if (!m_pending) return false;
    Pending& p = *m_pending;
    if (p.stage < 2) {
        advance(p);
        return false;
    }
    p.async->m_progress = 0.9f;
    return p.async->allowSceneActivation;
}

void SceneManager::applyPending(EngineKey) {
    if (!hasPendingActivation({})) return;
    // The slot is emptied before the scene is replaced, so a load requested by a hook that runs
    // meanwhile takes the free slot and is not lost.
    std::unique_ptr<Pending> p = std::move(m_pending);
    if (!*p->result) {
        m_engine.log().write("Scene \"" + p->name + "\" was not loaded: " + p->result->error());
        p->async->m_failed = true;
        p->async->m_done = true;
        return;
    }
    activate(*p->result, p->name, p->index);
    // Marked after activate(), so a handle that is done without having failed means the new scene
    // is live.
    p->async->m_progress = 1.0f;
    p->async->m_done = true;
}

void SceneManager::activate(Result<SceneContent>& content, const std::string& name, int index) {
    // Writes that failed are tried again at each scene load as well as at the next write.
    m_engine.prefs().retryUnsaved();
    m_engine.scene().replace({}, std::move(content->roots), name, index);
}

}  // namespace engine
