/*
 * Looks up a built program's uniform locations by name, which have to be found again for each
 * newly linked program.
 */
#include "platform/render/gl/mesh_program.h"

namespace engine::gl {

void MeshProgram::locate(GLuint program) {
    id = program;
    // A name that is not an active uniform gives -1, which glUniform calls silently ignore.
    auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
    viewProjection = u("uViewProjection");
    shadowMatrix = u("uShadowMatrix");
    normalOffset = u("uNormalOffset");
    towardsSun = u("uTowardsSun");
    lightColor = u("uLightColor");
    ambient = u("uAmbient");
    fogColor = u("uFogColor");
    fogRange = u("uFogRange");
    cameraPosition = u("uCameraPosition");
    shadowStrength = u("uShadowStrength");
    shadowMap = u("uShadowMap");
}

}  // namespace engine::gl
