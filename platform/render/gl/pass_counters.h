#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>

#include "platform/render/frame_stats.h"

namespace engine::gl {

// Counts the fragment shader runs of each pass with pipeline-statistics queries, where the
// driver has them (desktop OpenGL; not OpenGL ES), and the samples that passed the depth test:
// the runs are counted before it, and a software rasteriser skips the shading of most of what
// fails it. Two sets of queries take turns, and a frame reads the set its previous frame
// filled, so counting never waits for the GPU.
class PassCounters {
  public:
    // The still shadow layer and the moving one are counted apart (their sum is the shadow
    // pass's): a copy of the kept layer inside a running query makes the copy wait for the
    // rasteriser, which the game, counting nothing, does not do. The scene's meshes count in
    // two runs, with the shadow lookup and without.
    enum Pass {
        kStillShadow,
        kShadow,
        kScene,
        kScenePlain,
        kSky,
        kLights,
        kOverlay,
        kParticles,
        kPasses
    };

    PassCounters() = default;
    ~PassCounters();
    PassCounters(const PassCounters&) = delete;
    PassCounters& operator=(const PassCounters&) = delete;

    // Starts a frame: the previous frame's counts go into `stats`. Off: nothing is counted.
    void beginFrame(bool on, FrameStats& stats);
    void begin(Pass pass);
    void end();

  private:
    bool m_supported = false, m_checked = false, m_on = false;
    int m_set = 0;
    GLuint m_queries[2][kPasses] = {};
    GLuint m_samples[2][kPasses] = {};
    std::array<std::array<bool, kPasses>, 2> m_used{};  // begun since the set was last read
    bool m_open = false;
};

}  // namespace engine::gl
