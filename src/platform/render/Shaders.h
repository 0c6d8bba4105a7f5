/*
 * GLSL sources for three programs: textured quads in screen pixels, lit meshes with optional fog,
 * and lines of one colour. Attribute locations are fixed in the text, so the vertex layouts set up
 * in C++ must match them by number.
 */
#pragma once
// The renderer's shader bodies. Each builds under "#version 330 core" and, with a precision line, under
// "#version 300 es": the version line is added when they are compiled.

namespace dp::shaders {

// Positions are pixels from the bottom left corner: at a width of 1920, x = 960 lands at clip x =
// 0.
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

inline constexpr const char* kUiFragment = R"(
uniform sampler2D uTex;
uniform vec4 uColor;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * uColor; }
)";

// The vertex colour is passed flat, without interpolation, which suits merged batches because
// every vertex of a member carries the same colour.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vColor = aColor;
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * world;
}
)";

// The ambient factor runs from 0.5 for a face looking down to 1.0 for one looking up. Fog is
// squared so that it starts gently: with a range of 100 to 300, a point 200 away gets 0.5 * 0.5 =
// 0.25 of the fog colour. The 0.001 floor avoids a division by zero when both ends of the range
// are equal.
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
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor * vColor;
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uSunDir), 0.0);
    // A sky-to-ground gradient on the ambient keeps faces that miss the sun from going flat.
    vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
    vec3 lit = base.rgb * (ambient + uSunColor * sun);
    if (uDetail > 0.5) {
        float d = distance(vWorld, uEye);
        float fog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        lit = mix(lit, uFogColor, fog * fog);
    }
    fragColor = vec4(lit, base.a);
}
)";

inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

inline constexpr const char* kLineFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Every pair, for tools and tests that build them all.
inline constexpr const char* kAll[][2] = {
    {kUiVertex, kUiFragment}, {kMeshVertex, kMeshFragment}, {kLineVertex, kLineFragment}};

} // namespace dp::shaders
