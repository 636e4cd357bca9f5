#include "platform/render/gl/gl_shaders.h"

namespace engine::gl::shaders {

// Each instance carries its model matrix as three rows and the rows of its normal matrix
// (the inverse transpose), so scaled boxes keep correct normals.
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
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
out vec3 vShadow;

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iModelX, p), dot(iModelY, p), dot(iModelZ, p));
    vec3 n = vec3(dot(iNormalX, aNormal), dot(iNormalY, aNormal), dot(iNormalZ, aNormal));
    n = n / max(length(n), 1e-6);
    vWorld = world;
    vNormal = n;
    vColor = aColor * iColor;
    vEmissive = aEmissive.rgb + iEmissive;
    vShadow = (uShadowMatrix * vec4(world + n * uNormalOffset, 1.0)).xyz;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
in vec3 vShadow;

uniform vec3 uTowardsSun;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;

layout(location = 0) out vec4 fragColor;

float shadowAt(vec3 s) {
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float t = uShadowTexel * 0.75;
    float sum = texture(uShadowMap, s + vec3(-t, -t, 0.0));
    sum += texture(uShadowMap, s + vec3(t, -t, 0.0));
    sum += texture(uShadowMap, s + vec3(-t, t, 0.0));
    sum += texture(uShadowMap, s + vec3(t, t, 0.0));
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    float direct = max(dot(n, uTowardsSun), 0.0);
    if (direct > 0.0 && uShadowStrength > 0.0) {
        direct *= 1.0 - uShadowStrength * (1.0 - shadowAt(vShadow));
    }
    vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * direct;
    vec3 c = vColor.rgb * light + vEmissive;
    float d = distance(vWorld, uCameraPosition);
    float fog = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, fog), 1.0);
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
    vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.6))
                      : mix(uHorizon, uGround, pow(min(-h * 6.0, 1.0), 0.7));
    if (uStars > 0.0 && h > 0.02) {
        vec3 cell = floor(d * 220.0);
        float r = hash(cell);
        if (r > 1.0 - 0.006 * uStars) c += vec3(0.45 + 0.55 * hash(cell + 7.0)) * smoothstep(0.02, 0.25, h);
    }
    float s = dot(d, uTowardsSun);
    float disc = smoothstep(uDiscEdge.y, uDiscEdge.x, s);
    float glow = uGlow * exp((s - 1.0) * 80.0) * smoothstep(-0.08, 0.02, h);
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
