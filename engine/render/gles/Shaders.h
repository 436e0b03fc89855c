#pragma once

// GLSL ES 3.00 sources of the backend's programs.
namespace engine::gles {

inline constexpr const char* kLitVertex = R"(#version 300 es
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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vTint;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vTint = iTint;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vTint;
uniform vec4 uColor;
uniform float uUseVertexColor;
uniform float uLit;
uniform float uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uCameraPosition;
uniform float uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
    vec4 base = uColor * vTint * mix(vec4(1.0), vColor, uUseVertexColor);
    if (uHasTexture > 0.5) base *= texture(uTexture, vUv);
    vec3 color = base.rgb;
    vec3 toCamera = uCameraPosition - vWorld;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        vec3 l = -uLightDirection;
        vec3 v = normalize(toCamera);
        float ndl = dot(n, l);
        // Wrapped diffuse keeps the shaded sides soft instead of black.
        float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        float edge = 1.0 - max(dot(n, v), 0.0);
        color = base.rgb * (ambient + uLightColor * diffuse) + uSky * (edge * edge * edge * 0.18);
        // Matte surfaces (ground, road) skip the highlight: it is most of the screen.
        if (uSpecular > 0.01 && ndl > 0.0)
            color += uLightColor * (pow(max(dot(n, normalize(l + v)), 0.0), uShininess) * uSpecular);
        // Soft shoulder so bright colours saturate gently rather than clip.
        color = color / (1.0 + max(color - 0.8, 0.0));
    }
    if (uFog > 0.5) {
        float f = clamp((length(toCamera) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    oColor = vec4(color, base.a);
}
)";

// Premultiplied quads in the world (particles, trails, billboards, blob shadows) and on
// screen (the interface). An alpha of 0 with colour adds light, so glowing and covering
// quads share one blend state and one draw.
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

inline constexpr const char* kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;  // half width, half height, corner radius, texture (0 sprites, 1 text, 2 own)
in vec4 vFill;   // radial: amount, start angle, direction, on
in vec2 vLocal;  // pixels from the rectangle's centre
uniform sampler2D uSprites;
uniform sampler2D uText;
uniform sampler2D uOwn;
out vec4 oColor;
void main() {
    vec4 texel;
    if (vShape.w < 0.5) texel = texture(uSprites, vUv);
    else if (vShape.w < 1.5) texel = texture(uText, vUv);
    else texel = texture(uOwn, vUv);
    float coverage = 1.0;
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        coverage *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (vFill.w > 0.5) {
        // Angle from the start direction, turning the fill's way, 0..1 of a full turn.
        float a = atan(vLocal.x, vLocal.y);
        float t = fract((vFill.z * a - vFill.y) / 6.2831853 + 1.0);
        if (t > vFill.x) coverage = 0.0;
    }
    oColor = texel * vColor * coverage;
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

inline constexpr const char* kRadialBlurFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uCenter;
uniform float uWidth;
uniform vec2 uUvOffset;  // the camera's viewport inside the scene texture
uniform vec2 uUvScale;
out vec4 oColor;
void main() {
    vec2 dir = vUv - uCenter;
    // The centre stays sharp; the edges streak towards it.
    float amount = uWidth * smoothstep(0.05, 0.7, length(dir));
    if (amount < 0.002) {
        oColor = texture(uScene, uUvOffset + vUv * uUvScale);
        return;
    }
    vec4 sum = vec4(0.0);
    const int kTaps = 8;
    for (int i = 0; i < kTaps; ++i) {
        float s = 1.0 - amount * float(i) / float(kTaps);
        sum += texture(uScene, uUvOffset + (uCenter + dir * s) * uUvScale);
    }
    oColor = sum / float(kTaps);
}
)";

}  // namespace engine::gles
