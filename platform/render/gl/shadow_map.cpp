#include "platform/render/gl/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

namespace {
float radiusOf(float distance) { return std::max(distance * 0.5f, 1.0f); }
}  // namespace

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_texture);
}

bool ShadowMap::ensure(int size, ShadowFilter filter) {
    size = std::clamp(size, 256, 4096);
    if (size == m_size && filter == m_filter) return true;
    if (!m_texture) glGenTextures(1, &m_texture);
    if (!m_framebuffer) glGenFramebuffers(1, &m_framebuffer);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // 16 bits: 3 mm steps over the box's depth, and half the memory traffic of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering of the comparison gives each lookup four texels' worth of soft edge.
    GLint filtering = filter == ShadowFilter::Bilinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtering);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtering);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_size = size;
    m_filter = filter;
    return complete;
}

Mat4 ShadowMap::fit(Vec3 eye, Vec3 forward, Vec3 towardsSun, float distance) const {
    float r = radiusOf(distance);
    Vec3 centre = eye + forward * r;
    Vec3 up = std::abs(towardsSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAtLH(centre + towardsSun * (r * 3), centre, up);
    Mat4 lightProjection = glm::orthoLH_NO(-r, r, -r, r, 0.1f, r * 6);
    // Moving the box by whole texels keeps shadow edges from crawling as the camera moves.
    float texel = 2 * r / static_cast<float>(m_size);
    Vec4 c = lightView * Vec4(centre, 1);
    Vec2 offset(c.x - std::round(c.x / texel) * texel, c.y - std::round(c.y / texel) * texel);
    Mat4 snap = glm::translate(Mat4(1), Vec3(-offset.x / r, -offset.y / r, 0));
    return snap * lightProjection * lightView;
}

Mat4 ShadowMap::lookup(const Mat4& viewProjection) const {
    // The box is drawn inside a ring of one cleared texel (see begin()).
    float inset = static_cast<float>(m_size - 2) / static_cast<float>(m_size);
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) *
                glm::scale(Mat4(1), Vec3(0.5f * inset, 0.5f * inset, 0.5f));
    return bias * viewProjection;
}

float ShadowMap::normalOffset(float distance) const {
    return 1.5f * 2 * radiusOf(distance) / static_cast<float>(m_size);
}

void ShadowMap::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Lookups outside the box clamp onto the cleared ring and come out lit.
    glViewport(1, 1, m_size - 2, m_size - 2);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::end() { glDisable(GL_POLYGON_OFFSET_FILL); }

}  // namespace engine::gl
