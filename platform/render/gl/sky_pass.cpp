#include "platform/render/gl/sky_pass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"

namespace engine::gl {

namespace {
void setColor(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }
}  // namespace

void SkyPass::Program::locate(GLuint program) {
    id = program;
    auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
    inverseViewProjection = u("uInverseViewProjection");
    zenith = u("uZenith");
    horizon = u("uHorizon");
    ground = u("uGround");
    towardsSun = u("uTowardsSun");
    discColor = u("uDiscColor");
    discEdge = u("uDiscEdge");
    glow = u("uGlow");
    stars = u("uStars");
}

SkyPass::~SkyPass() {
    glDeleteProgram(m_plain.id);
    glDeleteProgram(m_starry.id);
    glDeleteVertexArrays(1, &m_vao);
}

Status SkyPass::init() {
    Result<GLuint> plain = buildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    if (!plain) return Status::failure(plain.error());
    m_plain.locate(*plain);
    Result<GLuint> starry =
        buildProgram("starry sky", shaders::kSkyVertex, shaders::kSkyFragment, "#define STARS 1\n");
    if (!starry) return Status::failure(starry.error());
    m_starry.locate(*starry);
    // The triangle's corners come from gl_VertexID; core profiles still want a VAO bound.
    glGenVertexArrays(1, &m_vao);
    return {};
}

void SkyPass::draw(const Mat4& view, const Mat4& projection, const SkyLook& look) {
    Mat4 inverse = glm::inverse(projection * Mat4(glm::mat3(view)));
    const Program& p = look.stars > 0 ? m_starry : m_plain;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    setColor(p.zenith, look.zenith);
    setColor(p.horizon, look.horizon);
    setColor(p.ground, look.ground);
    Vec3 sun = look.towardsSun();
    glUniform3f(p.towardsSun, sun.x, sun.y, sun.z);
    setColor(p.discColor, look.discColor);
    float radius = glm::radians(look.discSize * 0.5f);
    if (radius > 0) {
        glUniform2f(p.discEdge, std::cos(radius), std::cos(radius * 1.15f));
    } else {
        glUniform2f(p.discEdge, 2.0f, 1.9f);  // a cosine no direction reaches: no disc
    }
    glUniform1f(p.glow, look.discGlow);
    glUniform1f(p.stars, look.stars);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // its winding is the screen's, not the world's
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine::gl
