#include "platform/render/gl/gl_shaders.h"

namespace engine::gl::shaders {

// Each instance carries its model matrix as three rows and the rows of its normal matrix
// (the inverse transpose), so scaled boxes keep correct normals. Light and fog are worked out
// per vertex (faces are flat, and software rasterisers pay for every per-pixel operation);
// only the shadow lookup is per pixel. The instance colour's alpha is the fragment's: opaque
// draws ignore it (no blending), the translucent pass blends with it.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEmissive;
layout(location = 4) in vec4 iModelX;
layout(location = 5) in vec4 iModelY;
layout(location = 6) in vec4 iModelZ;
layout(location = 7) in vec3 iNormalX;
layout(location = 8) in vec3 iNormalY;
layout(location = 9) in vec3 iNormalZ;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iEmissive;

uniform mat4 uViewProjection;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
#endif
uniform vec3 uTowardsSun;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;

out vec3 vUnshadowed;
out vec3 vDirect;
out float vFog;
out float vAlpha;
#ifdef SHADOWS
out vec3 vShadow;
#endif

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iModelX, p), dot(iModelY, p), dot(iModelZ, p));
    vec3 n = vec3(dot(iNormalX, aNormal), dot(iNormalY, aNormal), dot(iNormalZ, aNormal));
    n = n / max(length(n), 1e-6);
    vec3 albedo = aColor.rgb * iColor.rgb;
    vUnshadowed = albedo * uAmbient * (0.8 + 0.2 * n.y) + aEmissive.rgb + iEmissive;
    vDirect = albedo * uLightColor * max(dot(n, uTowardsSun), 0.0);
    vAlpha = iColor.a;
    vFog = clamp((distance(world, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
#ifdef SHADOWS
    vShadow = (uShadowMatrix * vec4(world + n * uNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// One lookup with the depth comparison filtered over the four nearest texels.
const char* const kMeshFragment = R"(
in vec3 vUnshadowed;
in vec3 vDirect;
in float vFog;
in float vAlpha;

uniform vec3 uFogColor;
#ifdef SHADOWS
in vec3 vShadow;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
#endif

layout(location = 0) out vec4 fragColor;

void main() {
#ifdef SHADOWS
    // Beyond the shadow box's far side nothing casts: the comparison against 1 passes.
    float lit = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, clamp(vShadow, 0.0, 1.0)));
    vec3 c = vUnshadowed + vDirect * lit;
#else
    vec3 c = vUnshadowed + vDirect;
#endif
    fragColor = vec4(mix(c, uFogColor, vFog), vAlpha);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModelX;
layout(location = 5) in vec4 iModelY;
layout(location = 6) in vec4 iModelZ;

uniform mat4 uViewProjection;

void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProjection * vec4(dot(iModelX, p), dot(iModelY, p), dot(iModelZ, p), 1.0);
}
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// One triangle over the whole screen, on the far plane; each corner carries its view ray.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;

out vec3 vDirection;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDirection;

uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uTowardsSun;
uniform vec3 uDiscColor;
uniform vec2 uDiscEdge;
uniform float uGlow;
uniform float uStars;

layout(location = 0) out vec4 fragColor;

float hash(vec3 p) {
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

void main() {
    vec3 d = normalize(vDirection);
    float h = d.y;
    // A curve close to h^0.6 that needs no pow: quick to leave the horizon, flat at the top.
    float up = clamp(h, 0.0, 1.0);
    up = up * (2.0 - up);
    float down = clamp(-h * 3.0, 0.0, 1.0);
    vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, up) : mix(uHorizon, uGround, down);
#ifdef STARS
    // A star is a small round point near its cell's middle, not the whole cell: across the
    // view, a cell is several pixels wide and would show as a square.
    vec3 cell = floor(d * 220.0);
    vec3 f = fract(d * 220.0) - 0.5;
    f -= d * dot(f, d);
    float point = clamp(1.6 - dot(f, f) * 16.0, 0.0, 1.0);
    float star = step(1.0 - 0.012 * uStars, hash(cell)) * (0.45 + 0.55 * hash(cell + 7.0));
    c += vec3(star * point * smoothstep(0.02, 0.25, h));
#endif
    float s = dot(d, uTowardsSun);
    float disc = smoothstep(uDiscEdge.y, uDiscEdge.x, s);
    float g = clamp(1.0 + (s - 1.0) * 16.0, 0.0, 1.0);
    g *= g;
    float glow = uGlow * g * g * clamp(h * 12.0 + 1.0, 0.0, 1.0);
    c = mix(c, uDiscColor, disc) + uDiscColor * glow;
    fragColor = vec4(c, 1.0);
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;

out vec4 vColor;

void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vColor;
}
)";

}  // namespace engine::gl::shaders
