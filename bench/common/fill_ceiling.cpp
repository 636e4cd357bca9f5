/*
 * Measures how fast the machine can draw and present a frame with almost nothing in it, either as
 * a median rate over blocks of frames or as a tally of slow frames over a span of time. Both
 * functions build a TrivialFill on the stack, which sets the OpenGL state once and undoes its
 * bindings when it goes. If its program does not build, they return zeros.
 */
#include "bench/common/fill_ceiling.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/render/gl/gl_program.h"
#include "platform/window/window.h"

namespace bench {

namespace {

// Makes the corners from the vertex index alone, with no buffer: 0, 1 and 2 give (-1, -1), (3, -1)
// and (-1, 3). That one triangle covers the whole -1 to 1 square, and what sticks out is clipped.
const char* const kVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(0.3, 0.5, 0.7, 1.0); }
)";

// The trivial frame's program and state, set up for as long as it lives.
class TrivialFill {
  public:
    explicit TrivialFill(engine::Window& window) : m_window(window) {
        auto program = engine::gl::buildProgram("fill ceiling", kVertex, kFragment);
        if (!program) return;
        m_program = *program;
        // The vertex array holds no attributes, but a core profile context draws nothing without
        // one bound.
        glGenVertexArrays(1, &m_vao);
        int width = 0, height = 0;
        window.drawableSize(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(m_program);
        glBindVertexArray(m_vao);
    }
    ~TrivialFill() {
        // With no program the constructor returned before it created or changed anything else.
        if (!m_program) return;
        glBindVertexArray(0);
        glUseProgram(0);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteProgram(m_program);
        glEnable(GL_DEPTH_TEST);
    }
    // A copy would delete the same OpenGL objects a second time.
    TrivialFill(const TrivialFill&) = delete;
    TrivialFill& operator=(const TrivialFill&) = delete;

    bool ready() const { return m_program != 0; }
    void frame() {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        m_window.present();
    }

  private:
    engine::Window& m_window;
    GLuint m_program = 0, m_vao = 0;
};

}  // namespace

double fillCeilingFps(engine::Window& window, int frames) {
    TrivialFill fill(window);
    if (!fill.ready()) return 0;
    // Blocks of frames, the median kept: a busy spell on the machine slows some of them.
    constexpr int kBlocks = 5;
    std::vector<double> fps;
    for (int b = 0; b < kBlocks; ++b) {
        auto t0 = std::chrono::steady_clock::now();
        // Integer division: 120 frames make 5 blocks of 24, and a remainder is dropped, so 123
        // also draws 24 a block.
        for (int i = 0; i < frames / kBlocks; ++i) fill.frame();
        // Waits for the queued drawing to end, so that the block's time includes it.
        glFinish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        fps.push_back((frames / kBlocks) / s);
    }
    std::sort(fps.begin(), fps.end());
    return fps[fps.size() / 2];
}

TrivialFrames trivialFrames(engine::Window& window, double seconds, double slowMs) {
    TrivialFrames t;
    TrivialFill fill(window);
    if (!fill.ready()) return t;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (auto before = Clock::now(); before < end;) {
        fill.frame();
        auto after = Clock::now();
        double ms = std::chrono::duration<double, std::milli>(after - before).count();
        ++t.frames;
        t.worstMs = std::max(t.worstMs, ms);
        if (ms > slowMs) ++t.slow;
        // Each frame is timed from the end of the one before, so a stall between two frames is
        // counted too.
        before = after;
    }
    return t;
}

}  // namespace bench
