#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace engine::testing {

// Silences its object's audio source the moment the object is created, as the level driver
// holds back the level's music until its countdown ends.
class StopAtCreation : public Component {
  public:
    void onCreate() override { getComponent<AudioSource>()->stop(); }
};

// The sound on the recording null backend, over the game's clips.
class AudioWorld : public test::EngineFixture<test::SceneText, test::RecordedAudio> {
  protected:
    AudioWorld() : EngineFixture(TEST_CONTENT_DIR) {
        registry.add<StopAtCreation>("StopAtCreation");
    }

    AudioSource& source(const std::string& path) { return component<AudioSource>(path); }
    const std::vector<PlayRequest>& started() const { return sound->started(); }
};

}  // namespace engine::testing
