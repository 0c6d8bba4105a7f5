/*
 * GLSL sources for five programs: interface quads, lit meshes, world lines, the sun's depth map
 * and the sky. The depth program fills the map that the mesh fragment shader later samples, so the
 * depth pass has to run first. Meshes and depth both read the position at location 0, so one
 * vertex layout can serve both. The sky needs no vertex data and lands at depth 1.0, the far
 * plane, so a depth test must let equal values pass to show it on a cleared buffer.
 */
#pragma once
// The renderer's shader bodies. Each builds under "#version 330 core" and, with a precision line, under
// "#version 300 es": the version line is added when they are compiled.

namespace dp::shaders {

// Positions come in pixels from the bottom left: on a screen 1920 wide, x = 960 maps to 0 and x =
// 0 to -1. Nothing flips y.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The colour multiplies the texel, alpha included, so a plain fill needs a white texture bound.
inline constexpr const char* kUiFragment = R"(
uniform sampler2D uTex;
uniform vec4 uColor;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * uColor; }
)";

// Colour and emission are flat: a whole triangle takes them from one vertex, so faces of different
// colours can't share that vertex. uTexST scales by xy, then shifts by zw: (2, 2, 0.5, 0) takes uv
// (0.25, 0.5) to (1, 1). The fragment shader normalizes the normal again, which removes any length
// the model's scale gave it.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aEmission;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec3 vShadow;
flat out vec4 vColor;
flat out float vEmission;
void main() {
    vColor = aColor;
    vEmission = aEmission;
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // The sun's view is orthographic, so its map coordinates interpolate straight across a face.
    vShadow = (uShadowMatrix * world).xyz;
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * world;
}
)";

// Points outside the map count as sunlit, and faces turned from the sun skip the taps because
// their sun term is zero anyway. Shadows fade over the last fifth of uShadowFade.z, measured on
// the ground plane: with 100, a full shadow at 90 lets half the sun through. Emission of 1 shows
// the base colour unlit, though fog still covers it. Fog is squared to start gently: with a range
// of 100 to 300, a point 200 away gets 0.25. The 0.001 keeps an empty range from dividing by zero.
inline constexpr const char* kMeshFragment = R"(
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uDetail;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadows; // 1 when the map is drawn and this surface takes shadows
uniform vec3 uShadowFade; // the camera's position, and the distance over which the shadows fade out
uniform vec2 uShadowTexel;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec3 vShadow;
flat in vec4 vColor;
flat in float vEmission;
out vec4 fragColor;
// How much of the sun reaches this point: four filtered taps of the map soften the shadow's edge.
float SunReach(float facing) {
    if (uShadows < 0.5 || facing <= 0.0) return 1.0;
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    vec2 o = uShadowTexel * 0.75;
    float s = texture(uShadowMap, vShadow + vec3(-o.x, -o.y, 0.0)) +
              texture(uShadowMap, vShadow + vec3(o.x, -o.y, 0.0)) +
              texture(uShadowMap, vShadow + vec3(-o.x, o.y, 0.0)) +
              texture(uShadowMap, vShadow + vec3(o.x, o.y, 0.0));
    float away = distance(vWorld.xz, uShadowFade.xy) / uShadowFade.z;
    return mix(s * 0.25, 1.0, smoothstep(0.8, 1.0, away));
}
void main() {
    vec4 base = texture(uTex, vUv) * uColor * vColor;
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uSunDir);
    float sun = max(facing, 0.0) * SunReach(facing);
    // A sky-to-ground gradient on the ambient keeps faces that miss the sun from going flat.
    vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
    vec3 lit = mix(base.rgb * (ambient + uSunColor * sun), base.rgb, clamp(vEmission, 0.0, 1.0));
    if (uDetail > 0.5) {
        float d = distance(vWorld, uEye);
        float fog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        lit = mix(lit, uFogColor, fog * fog);
    }
    fragColor = vec4(lit, base.a);
}
)";

// Depth only, from the sun: the shadow map.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// Depth is written without any colour output, but OpenGL ES still needs a fragment stage to link
// the program.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// The sky behind everything: one triangle over the screen, each pixel's colour from the direction it looks
// in, from the horizon up to the zenith and brighter towards the sun.
inline constexpr const char* kSkyVertex = R"(
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out vec2 vNdc;
void main() {
    vNdc = kCorners[gl_VertexID];
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// The pixel's far-plane point is taken back to world space, and dividing by w is needed before the
// eye is subtracted. Directions below the horizon keep its colour; the square root makes the
// change quickest just above it, so an upward part of 0.25 is already halfway to the zenith. The
// disc's edge softens between about 3.1 and 2.3 degrees from the sun's centre. A uSunGlow of 0
// removes disc and haze together.
inline constexpr const char* kSkyFragment = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunGlow;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float up = max(dir.y, 0.0);
    vec3 sky = mix(uHorizon, uZenith, sqrt(up));
    float toSun = max(dot(dir, -uSunDir), 0.0);
    // A wide haze round the sun and a small bright disc.
    vec3 glow = uSunColor * uSunGlow * (0.35 * pow(toSun, 12.0) + smoothstep(0.9985, 0.9992, toSun));
    fragColor = vec4(sky + glow, 1.0);
}
)";

// There is no model matrix, so line vertices must already be in world space.
inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// One colour serves the whole draw call, untouched by light, shadow or fog.
inline constexpr const char* kLineFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Every pair, for tools and tests that build them all.
inline constexpr const char* kAll[][2] = {{kUiVertex, kUiFragment},
                                          {kMeshVertex, kMeshFragment},
                                          {kLineVertex, kLineFragment},
                                          {kDepthVertex, kDepthFragment},
                                          {kSkyVertex, kSkyFragment}};

} // namespace dp::shaders
