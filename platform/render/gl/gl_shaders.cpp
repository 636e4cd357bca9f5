#include "platform/render/gl/gl_shaders.h"

namespace engine::gl::shaders {

// Each instance carries its model matrix as three rows and the rows of its normal matrix
// (the inverse transpose), so scaled boxes keep correct normals. Light and fog are worked out
// per vertex (faces are flat, and software rasterisers pay for every per-pixel operation):
// the fog is already mixed into both terms, so a fragment only adds the direct light, shadowed
// or not, to the rest. Only the shadow lookup is per pixel. The instance colour's alpha is the
// fragment's: opaque draws ignore it (no blending), the translucent pass blends with it.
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
uniform vec3 uFogColor;
uniform vec3 uCameraPosition;

out vec4 vBase;  // ambient and emissive light with the fog, and the alpha
out vec3 vDirect;  // the sun's light as much as the fog lets through
#ifdef SHADOWS
out vec3 vShadow;
#endif

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iModelX, p), dot(iModelY, p), dot(iModelZ, p));
    vec3 n = vec3(dot(iNormalX, aNormal), dot(iNormalY, aNormal), dot(iNormalZ, aNormal));
    n = n / max(length(n), 1e-6);
    vec3 albedo = aColor.rgb * iColor.rgb;
    vec3 unshadowed = albedo * uAmbient * (0.8 + 0.2 * n.y) + aEmissive.rgb + iEmissive;
    float fog = clamp((distance(world, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vBase = vec4(mix(unshadowed, uFogColor, fog), iColor.a);
    vDirect = albedo * uLightColor * (max(dot(n, uTowardsSun), 0.0) * (1.0 - fog));
#ifdef SHADOWS
    vShadow = (uShadowMatrix * vec4(world + n * uNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// One lookup with the depth comparison filtered over the four nearest texels.
const char* const kMeshFragment = R"(
in vec4 vBase;
in vec3 vDirect;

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
    fragColor = vec4(vBase.rgb + vDirect * lit, vBase.a);
#else
    fragColor = vec4(vBase.rgb + vDirect, vBase.a);
#endif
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

// The sky's two terms, shared by the programs that draw it (passed ahead of their bodies).
const char* const kSkyTerms = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uTowardsSun;
uniform vec3 uDiscColor;
uniform vec2 uDiscEdge;
uniform float uGlow;

// The colour at height h (the y of a unit direction): a curve close to h^0.6 that needs no
// pow, quick to leave the horizon and flat at the top.
vec3 skyGradient(float h) {
    float up = clamp(h, 0.0, 1.0);
    up = up * (2.0 - up);
    float down = clamp(-h * 3.0, 0.0, 1.0);
    return h >= 0.0 ? mix(uHorizon, uZenith, up) : mix(uHorizon, uGround, down);
}

// How much of the sun's disc and of its glow the unit direction d sees; the sky's colour c
// becomes mix(c, uDiscColor, disc) + uDiscColor * glow.
vec2 sunAt(vec3 d) {
    float s = dot(d, uTowardsSun);
    float disc = smoothstep(uDiscEdge.y, uDiscEdge.x, s);
    float g = clamp(1.0 + (s - 1.0) * 16.0, 0.0, 1.0);
    g *= g;
    return vec2(disc, uGlow * g * g * clamp(d.y * 12.0 + 1.0, 0.0, 1.0));
}
)";

// The whole sky worked out per pixel; with STARS each star is a cell of directions.
const char* const kSkyFragment = R"(
in vec3 vDirection;

uniform float uStars;

layout(location = 0) out vec4 fragColor;

float hash(vec3 p) {
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

void main() {
    vec3 d = normalize(vDirection);
    vec3 c = skyGradient(d.y);
#ifdef STARS
    // A star is a small round point near its cell's middle, not the whole cell: across the
    // view, a cell is several pixels wide and would show as a square.
    vec3 cell = floor(d * 220.0);
    vec3 f = fract(d * 220.0) - 0.5;
    f -= d * dot(f, d);
    float point = clamp(1.6 - dot(f, f) * 16.0, 0.0, 1.0);
    float star = step(1.0 - 0.012 * uStars, hash(cell)) * (0.45 + 0.55 * hash(cell + 7.0));
    c += vec3(star * point * smoothstep(0.02, 0.25, d.y));
#endif
    vec2 sun = sunAt(d);
    fragColor = vec4(mix(c, uDiscColor, sun.x) + uDiscColor * sun.y, 1.0);
}
)";

// The day sky without a per-pixel gradient: a dome of directions around the eye, coloured per
// vertex (its rings sit where the gradient bends), drawn on the far plane. What is left per
// pixel is the sun, in a square of its own (kSunVertex).
const char* const kSkyDomeVertex = R"(
layout(location = 0) in vec3 aDirection;

uniform mat4 uViewProjection;  // the view's rotation only

out vec3 vColor;

void main() {
    vColor = skyGradient(aDirection.y);
    gl_Position = (uViewProjection * vec4(aDirection, 1.0)).xyww;
}
)";

const char* const kSkyDomeFragment = R"(
in vec3 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// A square around the sun that holds its disc and glow, blended over the dome with
// (1, 1 - alpha): alpha is the disc's share, the colour the disc's and the glow's light.
const char* const kSunVertex = R"(
uniform mat4 uViewProjection;  // the view's rotation only
uniform vec3 uAcross;  // the square's half sides, at right angles to the sun
uniform vec3 uAlong;

out vec3 vDirection;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vDirection = uTowardsSun + corner.x * uAcross + corner.y * uAlong;
    gl_Position = (uViewProjection * vec4(vDirection, 1.0)).xyww;
}
)";

const char* const kSunFragment = R"(
in vec3 vDirection;

layout(location = 0) out vec4 fragColor;

void main() {
    vec2 sun = sunAt(normalize(vDirection));
    fragColor = vec4(uDiscColor * (sun.x + sun.y), sun.x);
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
