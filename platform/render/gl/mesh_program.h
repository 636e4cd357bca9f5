#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

// The uniforms of the mesh shader, found once per built program.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, shadowMatrix, normalOffset, towardsSun, lightColor, ambient, fogColor,
        fogRange, cameraPosition, shadowStrength, shadowMap;

    void locate(GLuint program);
};

}  // namespace engine::gl
