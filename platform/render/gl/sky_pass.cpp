/*
 * Paints the sky after the meshes and leaves the depth buffer unwritten. init() builds four
 * programs over shared shader terms, an attribute-less vertex array and the dome's mesh, and has
 * to succeed before the first draw(). Each draw() reduces the camera to a rotation and the sun's
 * size to a pair of cosines, then goes one of three ways: stars per pixel, a dome with a blended
 * sun square, or a plain day sky per pixel. Every way loads the same look through useWith() before
 * its own matrices, because uniforms go to the program in use.
 */
#include "platform/render/gl/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"

namespace engine::gl {

namespace {
void setColor(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }
void setVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

// Where the glow of kSunFragment ends: 1 + (s - 1) * 16 reaches 0 at s = 15/16.
const float kGlowReach = std::acos(15.0f / 16.0f);
}  // namespace

Status SkyPass::Program::build(const char* name, const char* vertex, const char* fragment,
                               const std::string& defines) {
    // The joined source is a temporary string that lives until this statement ends, so its pointer
    // holds for the call but must not be kept beyond it.
    Result<GLuint> built =
        buildProgram(name, vertex, fragment, (shaders::kSkyTerms + defines).c_str());
    if (!built) return Status::failure(built.error());
    id = *built;
    auto u = [&](const char* uniform) { return glGetUniformLocation(id, uniform); };
    inverseViewProjection = u("uInverseViewProjection");
    viewProjection = u("uViewProjection");
    zenith = u("uZenith");
    horizon = u("uHorizon");
    ground = u("uGround");
    towardsSun = u("uTowardsSun");
    discColor = u("uDiscColor");
    discEdge = u("uDiscEdge");
    glow = u("uGlow");
    stars = u("uStars");
    across = u("uAcross");
    along = u("uAlong");
    return {};
}

// Leaves this program in use, so callers set their matrices and the sun's axes after it; those are
// the uniforms it does not fill.
void SkyPass::Program::useWith(const SkyLook& look, Vec2 edge) const {
    glUseProgram(id);
    setColor(zenith, look.zenith);
    setColor(horizon, look.horizon);
    setColor(ground, look.ground);
    setVec3(towardsSun, look.towardsSun());
    setColor(discColor, look.discColor);
    glUniform2f(discEdge, edge.x, edge.y);
    glUniform1f(glow, look.discGlow);
    glUniform1f(stars, look.stars);
}

// GL skips names that are zero, so after an init() that stopped early only what was made is
// deleted. The context must still be current.
SkyPass::~SkyPass() {
    glDeleteProgram(m_perPixel.id);
    glDeleteProgram(m_starry.id);
    glDeleteProgram(m_dome.id);
    glDeleteProgram(m_sun.id);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteVertexArrays(1, &m_domeVao);
    glDeleteBuffers(1, &m_domeVbo);
    glDeleteBuffers(1, &m_domeIbo);
}

Status SkyPass::init() {
    if (Status st = m_perPixel.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, ""); !st)
        return st;
    if (Status st = m_starry.build("starry sky", shaders::kSkyVertex, shaders::kSkyFragment,
                                   "#define STARS 1\n");
        !st)
        return st;
    if (Status st =
            m_dome.build("sky dome", shaders::kSkyDomeVertex, shaders::kSkyDomeFragment, "");
        !st)
        return st;
    if (Status st = m_sun.build("sun", shaders::kSunVertex, shaders::kSunFragment, ""); !st)
        return st;
    // The starry triangle's and the sun's corners come from gl_VertexID; core profiles still
    // want a VAO bound.
    glGenVertexArrays(1, &m_vao);

    // Unit directions ring by ring from straight down to straight up; azimuth 0 is +z and a
    // quarter turn is +x, as in SkyLook::towardsSun().
    std::vector<float> directions;
    for (float elevation : kRings) {
        float e = glm::radians(elevation);
        // The bound is inclusive: the last vertex of a ring repeats its first direction, so the
        // closing quad needs no wrapped index. With 16 segments a ring has 17 vertices, which is
        // kRow below.
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * glm::pi<float>() * static_cast<float>(s) / kSegments;
            directions.insert(directions.end(),
                              {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)});
        }
    }
    std::vector<std::uint32_t> indices;
    constexpr auto kRow = static_cast<std::uint32_t>(kSegments + 1);
    constexpr auto kRingCount = static_cast<std::uint32_t>(std::size(kRings));
    for (std::uint32_t r = 0; r + 1 < kRingCount; ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            // a and b lie on ring r, c and d above them on the next: the first quad is 0, 1, 17,
            // 18. At the poles a whole ring falls on one point, so one triangle of each quad there
            // has no area.
            std::uint32_t a = r * kRow + s, b = a + 1, c = a + kRow, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    m_domeIndexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &m_domeVao);
    glGenBuffers(1, &m_domeVbo);
    glGenBuffers(1, &m_domeIbo);
    glBindVertexArray(m_domeVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_domeVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(float)),
                 directions.data(), GL_STATIC_DRAW);
    // The index buffer's binding is stored in the bound vertex array, so this has to happen while
    // m_domeVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_domeIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return {};
}

void SkyPass::drawPerPixel(const Program& p, const Mat4& rotation, const SkyLook& look,
                           Vec2 discEdge, FrameStats& stats) {
    p.useWith(look, discEdge);
    // The inverse takes clip space back to view directions in the world; it works because the
    // rotation carries no eye position.
    glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(rotation)));
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

// The dome goes first because the sun's square is blended over it. With neither disc nor glow only
// the dome is drawn.
void SkyPass::drawDay(const Mat4& rotation, const SkyLook& look, Vec2 discEdge, FrameStats& stats) {
    m_dome.useWith(look, discEdge);
    glUniformMatrix4fv(m_dome.viewProjection, 1, GL_FALSE, glm::value_ptr(rotation));
    glBindVertexArray(m_domeVao);
    glDrawElements(GL_TRIANGLES, m_domeIndexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += m_domeIndexCount / 3;

    // discEdge.y is the cosine of the disc's soft outer edge. Without a disc draw() passes 1.9,
    // which has no arc cosine, hence the test.
    float radius = discEdge.y <= 1 ? std::acos(discEdge.y) : 0;
    // The wider of glow and disc sets the square. The glow ends at about 20.4 degrees, while a
    // disc of size 45 ends at 22.5 * 1.15, about 25.9, and then wins.
    float reach = std::max(look.discGlow > 0 ? kGlowReach : 0.0f, radius);
    if (reach <= 0) return;
    // A square on the plane one unit towards the sun holds every direction within `reach`.
    float half = std::tan(std::min(reach * 1.05f, 1.4f));
    // Crossing the sun with the up axis fails as the two line up, so above roughly 82 degrees of
    // elevation, or as far below, the x axis stands in.
    Vec3 sun = look.towardsSun();
    Vec3 across =
        glm::normalize(glm::cross(sun, std::abs(sun.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
    Vec3 along = glm::cross(across, sun);
    // Must come before the uniforms below, since the dome's program is still in use here.
    m_sun.useWith(look, discEdge);
    glUniformMatrix4fv(m_sun.viewProjection, 1, GL_FALSE, glm::value_ptr(rotation));
    setVec3(m_sun.across, across * half);
    setVec3(m_sun.along, along * half);
    glEnable(GL_BLEND);
    // The source is added as it is and the dome is scaled by one minus its alpha: alpha 0 purely
    // adds light, alpha 1 replaces the dome.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    stats.triangles += 2;
    glDisable(GL_BLEND);
}

void SkyPass::draw(const Mat4& view, const Mat4& projection, const SkyLook& look, bool dome,
                   FrameStats& stats) {
    // Keeping only the view's 3x3 part drops the eye's position, so the sky turns with the camera
    // but never shifts as it moves.
    Mat4 rotation = projection * Mat4(glm::mat3(view));
    // discSize is the full width in degrees. A size of 2 gives a radius of 1 degree and a soft
    // edge out to 1.15, so the cosines are about 0.99985 and 0.99980, the inner one larger.
    float radius = glm::radians(look.discSize * 0.5f);
    // A cosine no direction reaches leaves out the disc.
    Vec2 discEdge =
        radius > 0 ? Vec2(std::cos(radius), std::cos(radius * 1.15f)) : Vec2(2.0f, 1.9f);
    // At the far plane's depth the sky only ties with a buffer cleared to that depth, and GL_LESS
    // would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the dome is seen from inside, the triangle in screen winding
    // Any amount of stars overrides `dome`, which only chooses between the two day paths.
    if (look.stars > 0) {
        drawPerPixel(m_starry, rotation, look, discEdge, stats);
    } else if (dome) {
        drawDay(rotation, look, discEdge, stats);
    } else {
        drawPerPixel(m_perPixel, rotation, look, discEdge, stats);
    }
    // Sets fixed values rather than what was found on entry: later passes get culling on, depth
    // writes on and GL_LESS.
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine::gl
