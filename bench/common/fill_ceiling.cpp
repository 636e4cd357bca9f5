#include "bench/common/fill_ceiling.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/render/gl/gl_program.h"
#include "platform/window/window.h"

namespace bench {

namespace {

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

}  // namespace

double fillCeilingFps(engine::Window& window, int frames) {
    auto program = engine::gl::buildProgram("fill ceiling", kVertex, kFragment);
    if (!program) return 0;
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    int width = 0, height = 0;
    window.drawableSize(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(*program);
    glBindVertexArray(vao);
    // Blocks of frames, the median kept: a busy spell on the machine slows some of them.
    constexpr int kBlocks = 5;
    std::vector<double> fps;
    for (int b = 0; b < kBlocks; ++b) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames / kBlocks; ++i) {
            glClear(GL_COLOR_BUFFER_BIT);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            window.present();
        }
        glFinish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        fps.push_back((frames / kBlocks) / s);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(*program);
    glEnable(GL_DEPTH_TEST);
    std::sort(fps.begin(), fps.end());
    return fps[fps.size() / 2];
}

}  // namespace bench
