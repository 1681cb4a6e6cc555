/*
 * Holds the GLSL text for each drawing pass: shadow depth, surfaces, sky, blur, final composite
 * and UI. The shadow pair fills a depth map that the surface fragment stage samples with
 * comparison, while the fullscreen vertex stage feeds the sky, blur and composite stages. Within a
 * pair, the out names of the vertex stage must match the in names of the fragment stage, and
 * attribute locations must match the vertex layout.
 */
#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// The normal has its own matrix because a non-uniform scale in uModel would tilt it off the
// surface; its length is left for the fragment stage to restore. With uTexST (2, 2, 0.25, 0), uv
// (0.5, 0.5) becomes (1.25, 1).
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;        // identity for the static batches, which are already in world space
uniform mat3 uNormalModel;  // the inverse transpose of uModel's linear part
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalModel * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The order matters: emission is added after lighting so it shows in the dark, flash then covers
// both, and fog comes last so it also hides distant flashes. The shadow lookup has no divide by w,
// so uShadowMatrix must be affine. With strength 0.6, no fade and 3 of 9 taps lit, 1 - 0.6 * (1 -
// 1/3) leaves 0.6 of the main light. A local light of range 10 at distance 5 gives f = 0.75 and
// attenuation 0.5625. A spot with outer cosine 0.8 reaches full strength at 0.85.
const char* const kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uTint;          // the renderer's tint (white for batches)
uniform vec4 uFlash;         // rgb the flash colour, a how far the surface turns to it
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uMainDir;       // the direction the main light travels
uniform vec3 uMainColor;     // colour x intensity; zero without a main light
uniform vec4 uLightPos[4];   // xyz position, w range (0: slot unused)
uniform vec4 uLightColor[4]; // rgb colour x intensity, w 1 for a spot light
uniform vec4 uLightSpot[4];  // xyz direction, w cosine of the half angle
uniform vec3 uEye;
uniform vec4 uFog;           // x mode (0 off, 1 linear, 2 exp, 3 exp2), y density, z start, w end
uniform vec3 uFogColor;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;  // world to shadow-map texture coordinates and depth (0..1)
uniform vec4 uShadow;        // x strength (0: no shadows), y normal offset (m), z depth bias, w 1 or 9 taps
uniform vec3 uShadowArea;    // x texel size (0..1 units), y distance where the fade starts, z where it ends
uniform int uReceive;
out vec4 fragColor;
// How much of the main light reaches this point: 1 in the open, 1 - strength fully in shadow.
float MainLightVisible(vec3 n) {
    if (uShadow.x <= 0.0 || uReceive == 0) return 1.0;
    float fade = clamp((uShadowArea.z - length(vWorld - uEye)) / max(uShadowArea.z - uShadowArea.y, 1e-4),
                       0.0, 1.0);
    vec3 s = (uShadowMatrix * vec4(vWorld + n * uShadow.y, 1.0)).xyz;
    if (fade <= 0.0 || any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) return 1.0;
    s.z -= uShadow.z;
    float lit;
    if (uShadow.w < 1.5) {
        lit = texture(uShadowMap, s);
    } else {
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(uShadowMap, vec3(s.xy + vec2(float(x), float(y)) * uShadowArea.x, s.z));
        lit /= 9.0;
    }
    return 1.0 - uShadow.x * fade * (1.0 - lit);
}
void main() {
    vec4 base = texture(uTexture, vUv) * uColor * uTint * vColor;
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = dot(vNormal, vNormal) > 1e-10 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
        float facing = max(dot(n, -uMainDir), 0.0);
        vec3 light = uAmbient + uMainColor * facing * (facing > 0.0 ? MainLightVisible(n) : 1.0);
        for (int i = 0; i < 4; ++i) {
            float range = uLightPos[i].w;
            if (range <= 0.0) continue;
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            vec3 l = d / max(dist, 1e-4);
            float f = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
            float atten = f * f;
            if (uLightColor[i].w > 0.5) {
                float outer = uLightSpot[i].w;
                atten *= smoothstep(outer, mix(outer, 1.0, 0.25), dot(-l, uLightSpot[i].xyz));
            }
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * atten;
        }
        rgb *= light;
    }
    rgb += uEmission;
    rgb = mix(rgb, uFlash.rgb, clamp(uFlash.a, 0.0, 1.0));
    if (uFog.x > 0.5) {
        float z = length(vWorld - uEye);
        float keep;
        if (uFog.x < 1.5) keep = clamp((uFog.w - z) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
        else if (uFog.x < 2.5) keep = exp(-uFog.y * z);
        else keep = exp(-(uFog.y * z) * (uFog.y * z));
        rgb = mix(uFogColor, rgb, keep);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Here uViewProj is the light's matrix, not the camera's. Only the position is read, so the same
// vertex buffers serve both passes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Depth only: the shadow map has no colour.
const char* const kShadowFragment = R"(
void main() {
}
)";

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence clip corners (-1,-1), (3,-1) and
// (-1,3). The oversized triangle covers the screen, and vUv runs from 0 to 1 across the visible
// part. Draw exactly three vertices.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Subtracting the viewport origin keeps the gradient right for a camera that fills only part of
// the target. The pixel is unprojected to the far plane to get a world direction; the sky colour
// is pure from dir.y = 2/3 (about 42 degrees up), and everything below the horizon takes the
// horizon colour.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec4 uViewport;  // the camera's pixel rectangle: x, y, width, height
out vec4 fragColor;
void main() {
    vec2 ndc = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    fragColor = vec4(mix(uHorizon, uSky, clamp(dir.y * 1.5, 0.0, 1.0)), 1.0);
}
)";

// Blurs along uStep only, so a two-dimensional blur takes two passes with perpendicular steps. The
// weights sum to 1 (0.227 + 2 * 0.316 + 2 * 0.070), which keeps brightness. With a one-texel step
// and linear filtering, the fractional offsets let five fetches cover nine texels.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec4 c = texture(uSource, vUv) * 0.227027;
    c += (texture(uSource, vUv + uStep * 1.3846) + texture(uSource, vUv - uStep * 1.3846)) * 0.316216;
    c += (texture(uSource, vUv + uStep * 3.2308) + texture(uSource, vUv - uStep * 3.2308)) * 0.070270;
    fragColor = c;
}
)";

// Depth is first turned back into eye distance: stored 0 gives the near plane, 1 the far plane.
// Focus 10, distance 15, blur factor 1 and strength 0.8 mix in 0.4 of the blurred image; the focus
// distance must be above zero. Grading pivots contrast on 0.5, so contrast 20 moves 0.75 to 0.8,
// and saturation -100 leaves grey. Clamping waits until the end so that intermediate values may
// overshoot.
const char* const kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBlur;
uniform sampler2D uDepth;
uniform int uDof;
uniform vec3 uDofParams;  // focus distance, blur per relative distance, strength
uniform vec2 uNearFar;
uniform int uGrade;
uniform float uSaturation;
uniform float uContrast;
uniform vec3 uFilter;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uDof == 1) {
        float z = texture(uDepth, vUv).r * 2.0 - 1.0;
        float n = uNearFar.x, f = uNearFar.y;
        float dist = 2.0 * n * f / (f + n - z * (f - n));
        float amount = clamp(abs(dist - uDofParams.x) / uDofParams.x * uDofParams.y, 0.0, 1.0) * uDofParams.z;
        c = mix(c, texture(uBlur, vUv).rgb, amount);
    }
    if (uGrade == 1) {
        c *= uFilter;
        c = (c - 0.5) * (1.0 + uContrast / 100.0) + 0.5;
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(luma), c, 1.0 + uSaturation / 100.0);
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Positions are in uScreen's units with y growing downwards, hence the flipped y: on an 800 x 600
// screen (400, 150) lands at clip (0, 0.5).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texture is always sampled, so a plain coloured shape needs a white one bound.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::shaders
