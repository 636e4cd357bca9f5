/*
 * Tells GL how the bytes of GpuVertex and GpuInstance buffers feed the shader inputs numbered in
 * Attribute. Pointer calls record the GL_ARRAY_BUFFER bound at that moment into the bound VAO, so
 * both must be bound first. A VAO whose instance arrays stay off reads the constant values
 * instead, which lets one shader draw both instances and geometry already in world space.
 */
#include "platform/render/gl/gl_layout.h"

namespace engine::gl {

namespace {
const void* at(std::size_t offset) { return reinterpret_cast<const void*>(offset); }
}  // namespace

void pointVertexAttributes() {
    constexpr GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(kColor);
    // GL_TRUE maps each byte from 0..255 to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(kEmissive);
    glVertexAttribPointer(kEmissive, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(GpuVertex, emissive)));
}

void enableInstanceAttributes() {
    // Relies on the instance attributes being numbered without gaps, 4 to 11.
    for (GLuint a = kModelX; a <= kInstanceEmissive; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 moves to the next element once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
}

void pointInstanceAttributes(std::size_t base) {
    constexpr GLsizei stride = sizeof(GpuInstance);
    for (GLuint row = 0; row < 3; ++row) {
        // A matrix takes one attribute per row: row 2 of the model starts 2 * 4 * 4 = 32 bytes
        // into it.
        glVertexAttribPointer(kModelX + row, 4, GL_FLOAT, GL_FALSE, stride,
                              at(base + offsetof(GpuInstance, model) + row * 4 * sizeof(float)));
        glVertexAttribPointer(kNormalX + row, 3, GL_FLOAT, GL_FALSE, stride,
                              at(base + offsetof(GpuInstance, normal) + row * 3 * sizeof(float)));
    }
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          at(base + offsetof(GpuInstance, color)));
    glVertexAttribPointer(kInstanceEmissive, 3, GL_FLOAT, GL_FALSE, stride,
                          at(base + offsetof(GpuInstance, emissive)));
}

void setIdentityInstanceDefaults() {
    // These values belong to the context, not to a VAO, so one call covers each VAO drawn with the
    // arrays off.
    glVertexAttrib4f(kModelX + 0, 1, 0, 0, 0);
    glVertexAttrib4f(kModelX + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kModelX + 2, 0, 0, 1, 0);
    glVertexAttrib3f(kNormalX + 0, 1, 0, 0);
    glVertexAttrib3f(kNormalX + 1, 0, 1, 0);
    glVertexAttrib3f(kNormalX + 2, 0, 0, 1);
    glVertexAttrib4f(kInstanceColor, 1, 1, 1, 1);
    glVertexAttrib3f(kInstanceEmissive, 0, 0, 0);
}

}  // namespace engine::gl
