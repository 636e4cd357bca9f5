#pragma once

#include "tests/support/scene_text.h"

// An engine with the recording null audio, so a test can read back every clip started.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/register_audio_components.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/store/prefs.h"

namespace engine::testing {

// Silences its object's audio source the moment the object is created, as the level driver
// holds back the level's music until its countdown ends.
class StopAtCreation : public Component {
  public:
    void onCreate() override { getComponent<AudioSource>()->stop(); }
};

class AudioWorld : public ::testing::Test {
  protected:
    AudioWorld() {
        log.setEchoToStderr(false);
        registerAudioComponents(registry);
        registry.add<StopAtCreation>("StopAtCreation");
    }

    void load(const std::string& objectsJson) {
        Status s = test::replaceScene(engine, test::sceneOfObjects(objectsJson));
        ASSERT_TRUE(s.ok()) << s.error();
    }
    std::string refusal(const std::string& objectsJson) {
        return test::refusalOf(engine, test::sceneOfObjects(objectsJson));
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.frame(1.0 / 60);
    }
    AudioSource& source(const std::string& path) {
        return *engine.scene().find(path)->getComponent<AudioSource>();
    }
    const std::vector<PlayRequest>& started() const { return record->started(); }

    Log log;
    std::unique_ptr<Prefs> prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    Engine engine{log, *prefs, registry, TEST_CONTENT_DIR};
    NullAudioBackend* record = nullptr;
    Audio audio{engine, [this] {
                    auto backend = std::make_unique<NullAudioBackend>();
                    record = backend.get();
                    return backend;
                }()};
};

}  // namespace engine::testing
