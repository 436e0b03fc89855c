#pragma once

// GLSL ES 3.00 sources of the backend's programs.
namespace engine::gles {

// The lit program is built in variants: the source follows a line of defines (LIT, TEXTURED,
// SPECULAR, FOG) so each material runs only the work it needs. The software rasteriser runs
// both sides of every branch, so switches by uniform would cost every pixel everything.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform float uUseVertexColor;
out vec4 vColor;
#if defined(LIT) || defined(FOG)
out vec3 vToCamera;
#endif
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef TEXTURED
uniform vec2 uTextureOffset;
out vec2 vUv;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Constant per draw times a linear vertex colour: exact when interpolated.
    vColor = uColor * iTint * mix(vec4(1.0), aColor, uUseVertexColor);
#if defined(LIT) || defined(FOG)
    vToCamera = uCameraPosition - world.xyz;
#endif
#ifdef LIT
    vNormal = mat3(model) * aNormal;
#endif
#ifdef TEXTURED
    vUv = aUv + uTextureOffset;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
precision highp float;
in vec4 vColor;
#if defined(LIT) || defined(FOG)
in vec3 vToCamera;
#endif
#ifdef LIT
in vec3 vNormal;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uFogColor;
uniform vec2 uFogRamp;  // distance * x + y is 0 at the fog's start and 1 at its end
out vec4 oColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 color = base.rgb;
#if defined(LIT) || defined(FOG)
    float distance2 = max(dot(vToCamera, vToCamera), 1e-8);
    float inverseDistance = inversesqrt(distance2);
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 v = vToCamera * inverseDistance;
    float ndl = dot(n, uToLight);
    // Wrapped diffuse keeps the shaded sides soft instead of black.
    float diffuse = clamp(ndl * 0.7692308 + 0.2307692, 0.0, 1.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float edge = 1.0 - max(dot(n, v), 0.0);
    color = base.rgb * (ambient + uLightColor * diffuse) + uSky * (edge * edge * edge * 0.18);
#ifdef SPECULAR
    // h^shininess as (1 - shininess (1 - h) / 8)^8: three squarings instead of pow, and the
    // same highlight to the eye for shiny surfaces.
    float h = max(dot(n, normalize(uToLight + v)), 0.0);
    float s = max(1.0 - (1.0 - h) * uShininess * 0.125, 0.0);
    s *= s;
    s *= s;
    s *= s;
    color += uLightColor * (s * uSpecular * step(0.0, ndl));
#endif
    // Soft shoulder so bright colours saturate gently rather than clip.
    color = color / (1.0 + max(color - 0.8, 0.0));
#endif
#ifdef FOG
    float f = clamp(distance2 * inverseDistance * uFogRamp.x + uFogRamp.y, 0.0, 1.0);
    color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
#endif
    oColor = vec4(color, base.a);
}
)";

// Premultiplied quads in the world (particles, trails, billboards, blob shadows) and on
// screen (the interface). An alpha of 0 with colour adds light, so glowing and covering
// quads share one blend state and one draw. Each draw samples one texture: a software
// rasteriser runs every side of a branch, so choosing among textures per pixel costs them all.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec2 aLocal;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    vLocal = aLocal;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kWorldQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A texture times the quad's colour: world quads, and interface quads that need no shape. High
// precision keeps texts on their exact texels of the 2048-pixel atlas.
inline constexpr const char* kTexturedQuadFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

// Interface quads of one colour: nothing to sample, which is a third of a quad's cost on a
// software rasteriser.
inline constexpr const char* kSolidQuadFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// Interface quads: rounded corners by a distance to the rectangle, radial fills by a
// pseudo-angle that grows with the true angle (no atan per pixel; the threshold is the
// pseudo-angle of the fill's end, worked out per quad). Selects instead of branches.
inline constexpr const char* kInterfaceFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;  // half width, half height, corner radius, 1 through the grey material
in vec4 vFill;   // radial: position turned to the fill's start, end threshold, on
in vec2 vLocal;  // pixels from the rectangle's centre
uniform sampler2D uTexture;
uniform vec2 uGrayLook;  // the grey material: saturation, brightness
out vec4 oColor;
void main() {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float coverage = vShape.z > 0.0 ? clamp(0.5 - d, 0.0, 1.0) : 1.0;
    // 0..4 around the turn from the start direction, clockwise.
    float x = vFill.x, y = vFill.y;
    float p = x / (abs(x) + abs(y) + 1e-6);
    float angle = y >= 0.0 ? (x >= 0.0 ? p : 4.0 + p) : 2.0 - p;
    coverage = (vFill.w > 0.5 && angle > vFill.z) ? 0.0 : coverage;
    vec4 color = texture(uTexture, vUv) * vColor * coverage;
    float luma = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    vec3 gray = mix(vec3(luma), color.rgb, uGrayLook.x) * uGrayLook.y;
    oColor = vec4(vShape.w > 0.5 ? gray : color.rgb, color.a);
}
)";

inline constexpr const char* kFullScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Runs on the quarter-size copy of the camera's picture.
inline constexpr const char* kRadialBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uCenter;
uniform float uWidth;
out vec4 oColor;
void main() {
    vec2 dir = vUv - uCenter;
    // The centre stays sharp; the edges streak towards it.
    float amount = uWidth * smoothstep(0.05, 0.7, length(dir));
    vec4 sum = vec4(0.0);
    const int kTaps = 8;
    for (int i = 0; i < kTaps; ++i) {
        float s = 1.0 - amount * float(i) / float(kTaps);
        sum += texture(uScene, uCenter + dir * s);
    }
    oColor = sum / float(kTaps);
}
)";

// Lays the blurred picture over the sharp one on a ring around the blur centre: each vertex
// carries how strongly the streaks show there, so a pixel only samples and blends.
inline constexpr const char* kRadialBlurCompositeVertex = R"(#version 300 es
layout(location = 0) in vec2 aUv;
layout(location = 1) in float aAlpha;
out vec2 vUv;
out float vAlpha;
void main() {
    vUv = aUv;
    vAlpha = aAlpha;
    gl_Position = vec4(aUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kRadialBlurCompositeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in float vAlpha;
uniform sampler2D uBlurred;
out vec4 oColor;
void main() {
    oColor = vec4(texture(uBlurred, vUv).rgb, vAlpha);
}
)";

}  // namespace engine::gles
