#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_key.h"
#include "platform/core/result.h"
#include "platform/core/scene_loader.h"

namespace engine {

class Engine;

// An asynchronous load in progress. Progress runs from 0 to 1 over several frames (the file is
// read, parsed and built one stage per frame, so a loading bar moves and runs repeat exactly);
// with activation held back it stops at 0.9 until activation is allowed.
class AsyncLoad {
  public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool failed() const { return m_failed; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    float m_progress = 0;
    bool m_done = false;
    bool m_failed = false;
};

// Which scenes exist, by name and build index, and the loads between them. Loads take effect
// at the end of the frame; a name or index that is not in the build list, or a scene file that
// is refused, is logged and the current scene stays.
class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Reads content/scenes/build_list.json: {"scenes": ["Boot", "Main Menu", ...]}.
    Status readBuildList();
    void setBuildList(std::vector<std::string> names) { m_names = std::move(names); }
    const std::vector<std::string>& buildList() const { return m_names; }
    int indexOf(std::string_view name) const;

    void load(std::string_view name);
    void load(int buildIndex);
    std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);

    // Loads at once (start-up, tools and tests); the error names what was wrong.
    Status loadNow(std::string_view name);
    // Makes content built elsewhere (a test's scene text, a benchmark's file) the live scene at
    // once, as a load from the build list would.
    void loadNow(SceneContent content, std::string name, int buildIndex);

    // Engine-internal steps of the frame's end (the key is the engine's own): whether a
    // requested load is ready to take effect, and taking it.
    bool hasPendingActivation(EngineKey);
    void applyPending(EngineKey);

    std::string fileOf(std::string_view name) const;

  private:
    struct Pending {
        std::string name;
        int index = -1;
        std::shared_ptr<AsyncLoad> async;
        int stage = 0;  // 0 requested, 1 file read, 2 built
        std::string text;
        std::optional<Result<SceneContent>> result;
    };
    void advance(Pending& p);
    bool checkName(std::string_view name, int& index);
    bool checkIndex(int index);
    std::shared_ptr<AsyncLoad> begin(int index, bool async);
    void activate(Result<SceneContent>& content, const std::string& name, int index);

    Engine& m_engine;
    std::vector<std::string> m_names;
    std::unique_ptr<Pending> m_pending;
};

}  // namespace engine
