#include "platform/render/gl/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

void TexelRect::add(const TexelRect& other) {
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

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
    ++m_generation;
    return complete;
}

Mat4 ShadowMap::lookup(const Mat4& viewProjection) const {
    // The box is drawn inside a ring of one cleared texel (see begin()).
    float inset = static_cast<float>(m_size - 2) / static_cast<float>(m_size);
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) *
                glm::scale(Mat4(1), Vec3(0.5f * inset, 0.5f * inset, 0.5f));
    return bias * viewProjection;
}

void ShadowMap::begin(bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    // Lookups outside the box clamp onto the cleared ring and come out lit.
    glViewport(1, 1, m_size - 2, m_size - 2);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::end() { glDisable(GL_POLYGON_OFFSET_FILL); }

void ShadowMap::copyFrom(const ShadowMap& other) {
    copyFrom(other,
             TexelRect{0, 0, std::min(m_size, other.m_size), std::min(m_size, other.m_size)});
}

void ShadowMap::copyFrom(const ShadowMap& other, const TexelRect& rect) {
    if (rect.empty()) return;
    // A blit of equal rectangles and formats: software rasterisers copy the memory, and it is
    // there in every API we draw with (unlike image copies).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, other.m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    glBlitFramebuffer(rect.x0, rect.y0, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y1,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
