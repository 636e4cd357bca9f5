#pragma once

// Shader bodies, written in the subset that GLSL 3.30 core and GLSL ES 3.00 share; the version
// line comes from kShaderHeader. Attribute locations match gl_layout.h.
namespace engine::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyTerms;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyDomeVertex;
extern const char* const kSkyDomeFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace engine::gl::shaders
