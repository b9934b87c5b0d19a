/*
 * Supplies the GLSL text of the render programs as constant strings; vertex stages pass values to
 * fragment stages through outputs and inputs of the same name and type. The shadow pair fills a
 * depth map from the light's side and the lit pair looks it up later, so both need the same light
 * matrix and item matrices. Uniforms are found by name, so renaming one here means changing the
 * calling code too. The version directive has to open the text, so any added defines belong after
 * that line.
 */
#include "engine/render/ShaderSources.h"

namespace engine::shader_sources {

// The normal formula relies on the matrix's three axes being perpendicular, so a sheared matrix
// would tilt the lighting. With a scale of 2 along x, the squared length is 4, and a normal's x
// part becomes 1 / 4 * 2 = 0.5, just what the inverse transpose gives. The 1e-12 floor avoids
// dividing by zero when an axis is flattened. The shadow offset is in world units, because it is
// added before the light's matrix.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per item: its world matrix by columns and its colour, one value for a single draw, one per
// instance for a batch of the same mesh (Mesh::kInstanceLocation).
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aBaseColor;
// The vertex's own colour (Mesh::kColorLocation): white unless a mesh holds several parts.
layout(location = 8) in vec4 aVertexColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uUvScale;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;
out vec4 vBaseColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    // The inverse transpose of a turned and scaled matrix turns the same way and divides by each
    // axis's scale squared: far cheaper per vertex than inverting it.
    mat3 axes = mat3(model);
    vec3 scaleSquared = vec3(dot(axes[0], axes[0]), dot(axes[1], axes[1]), dot(axes[2], axes[2]));
    vNormal = normalize(axes * (aNormal / max(scaleSquared, vec3(1e-12))));
    vBaseColor = aBaseColor * aVertexColor;
    vUv = aUv * uUvScale;
    // Looking the shadow up slightly off the surface avoids self-shadowing stripes ("acne").
    vShadowPos = uLightViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Built in variants (see Renderer): TEXTURED reads the item's picture, SPOT adds the spot lamp.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;
in vec4 vBaseColor;
uniform sampler2D uTexture;
uniform bool uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSpotPos;
uniform vec3 uSpotDir;
uniform vec3 uSpotColor;
uniform vec3 uSpotCone;  // cos(outer half angle), cos(inner half angle), range
uniform vec3 uCameraPos;
uniform bool uFogEnabled;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 fragColor;

float Shadow() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float ref = p.z - 0.0005;
    // One filtered tap (four depth comparisons blended): a soft edge a texel wide.
    return texture(uShadowMap, vec3(p.xy, ref));
}

void main() {
#if TEXTURED
    vec4 tex = texture(uTexture, vUv);
#else
    vec4 tex = vec4(1.0);
#endif
    vec3 albedo = vBaseColor.rgb * tex.rgb;
    float alpha = vBaseColor.a * tex.a;
    vec3 color = albedo;
    if (!uUnlit) {
        vec3 n = normalize(vNormal);
        float facing = max(dot(n, -uLightDir), 0.0);
        float shadow = 1.0;
        if (uShadowStrength > 0.0 && facing > 0.0) shadow = mix(1.0, Shadow(), uShadowStrength);
        // A little more ambient from above than below reads as sky light.
        vec3 light = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * facing * shadow;
        vec3 toEye = normalize(uCameraPos - vWorldPos);
        vec3 halfway = normalize(toEye - uLightDir);
        // The 32nd power by five squarings: the same highlight as pow() at a fraction of its cost.
        float highlight = max(dot(n, halfway), 0.0);
        highlight *= highlight;
        highlight *= highlight;
        highlight *= highlight;
        highlight *= highlight;
        highlight *= highlight;
        vec3 specular = uLightColor * highlight * 0.12 * shadow * step(0.0001, facing);
#if SPOT
        vec3 toPoint = vWorldPos - uSpotPos;
        float dist = length(toPoint);
        vec3 l = toPoint / max(dist, 0.0001);
        float cone = smoothstep(uSpotCone.x, uSpotCone.y, dot(l, uSpotDir));
        float fade = clamp(1.0 - dist / uSpotCone.z, 0.0, 1.0);
        light += uSpotColor * max(dot(n, -l), 0.0) * cone * fade * fade;
#endif
        color = albedo * light + specular;
    }
    if (uFogEnabled) {
        float dist = distance(vWorldPos, uCameraPos);
        float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, alpha);
}
)";

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0); }
)";

// The useful result of this pass is the depth that GL takes from gl_Position. The constant colour
// exists because a GL ES program needs a fragment stage to link, and nothing reads it.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kSkyVertex = R"(#version 300 es
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamForward;
uniform vec2 uTanHalfFov;
out vec3 vDirection;
void main() {
    // One triangle that covers the screen, placed on the far plane.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDirection = uCamForward + p.x * uTanHalfFov.x * uCamRight + p.y * uTanHalfFov.y * uCamUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Layers are mixed in order: gradient, sun glow, clouds, then the sun's disc, so the disc shows
// over clouds. uWorldToSky must be a pure rotation, since its result is not normalised again. Four
// noise octaves add up to at most 0.9375; at a cover of 1 clouds begin at noise 0.27 and are full
// at 0.49, while at 0.5 they begin at 0.495. Adding 0.08 to the height keeps the plane projection
// finite at the horizon, where the clouds also fade out. uSunCos is the cosine of the disc's
// angular radius, softened by 0.00015 either side.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform mat3 uWorldToSky;
uniform vec3 uSunDir;  // in the sky's own (unrotated) frame
uniform vec3 uSunColor;
uniform float uSunCos;
uniform float uSunVisible;
uniform float uCloudCover;
uniform vec3 uCloudColor;
out vec4 fragColor;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}

float Clouds(vec2 p) {
    float value = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 4; ++i) {
        value += amplitude * Noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        amplitude *= 0.5;
    }
    return value;
}

void main() {
    vec3 d = normalize(vDirection);
    vec3 color;
    if (d.y >= 0.0) {
        color = mix(uHorizon, uZenith, pow(d.y, 0.6));
    } else {
        color = mix(uHorizon, uGround, smoothstep(0.0, 0.15, -d.y));
    }
    // Sun and clouds live in the sky's frame, so turning the sky moves them.
    vec3 s = uWorldToSky * d;
    float toSun = dot(s, uSunDir);
    color += uSunColor * uSunVisible * (pow(max(toSun, 0.0), 48.0) * 0.35);
    if (s.y > 0.0 && uCloudCover > 0.0) {
        // Cloud layer projected on a plane overhead; stretched sideways so it reads as bands.
        vec2 p = s.xz / (s.y + 0.08) * vec2(0.9, 2.2);
        float n = Clouds(p);
        float edge = 0.72 - uCloudCover * 0.45;
        float cover = smoothstep(edge, edge + 0.22, n) * smoothstep(0.02, 0.25, s.y);
        color = mix(color, uCloudColor * (0.85 + 0.15 * n), cover * 0.85);
    }
    float disc = smoothstep(uSunCos - 0.00015, uSunCos + 0.00015, toSun) * uSunVisible;
    color = mix(color, uSunColor * 1.1, disc);
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// The corners arrive in world space, so turning them towards the camera has to happen before
// upload. Fog is worked out per vertex with the lit stage's linear formula: a range of 100 to 300
// and a distance of 150 give 0.25. The 0.0001 floor covers a range whose ends are equal.
const char* const kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
uniform bool uFogEnabled;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    float dist = distance(aPosition, uCameraPos);
    vFog = uFogEnabled ? clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0) : 0.0;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Opacity is full up to radius 0.15 and reaches zero at 1, so corners at -1 and 1 give a round
// spot that just touches the quad's sides. The additive branch has already multiplied colour by
// alpha and writes alpha 1, so it needs blending that adds to the target. The other branch leaves
// colour unmultiplied and needs ordinary alpha blending.
const char* const kBillboardFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform bool uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float soft = 1.0 - smoothstep(0.15, 1.0, r);
    float alpha = vColor.a * soft;
    if (uAdditive) {
        // Glow fades out in fog instead of turning fog-coloured.
        fragColor = vec4(vColor.rgb * alpha * (1.0 - vFog), 1.0);
    } else {
        fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), alpha);
    }
}
)";

// Positions are pixels from the bottom-left, and uScreenSize must be in the same units and not
// zero: on a width of 540, x = 270 lands at 0 and x = 540 at 1. Depth is constant, so overlapping
// quads depend on draw order.
const char* const kScreenVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is multiplied along with the colour, so 0.5 in both gives 0.25. There is no untextured
// variant; a plain coloured shape needs a white texture bound.
const char* const kScreenFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Draws three vertices without buffers, like the sky. Coordinates run from 0 to 2 over the
// triangle, and the part beyond 1 falls off screen. kSmoothFragment takes its position from
// gl_FragCoord instead, and an unread output still links, so this stage can serve it too.
const char* const kStretchVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    // One triangle that covers the screen; the texture's 0..1 spans the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing of a picture drawn without multisampling, at the same size: where the brightness
// changes sharply around a pixel, the pixel is blended along the edge's direction (found from its
// four diagonal neighbours). Flat areas come through unchanged. The neighbours are read unfiltered
// (cheap on a software GL); only the blend along the edge is filtered.
const char* const kSmoothFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

vec3 At(ivec2 p) {
    return texelFetch(uTexture, clamp(p, ivec2(0), textureSize(uTexture, 0) - 1), 0).rgb;
}

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec2 texel = 1.0 / vec2(textureSize(uTexture, 0));
    vec3 centre = At(p);
    float lC = Luma(centre);
    float lNW = Luma(At(p + ivec2(-1, 1)));
    float lNE = Luma(At(p + ivec2(1, 1)));
    float lSW = Luma(At(p + ivec2(-1, -1)));
    float lSE = Luma(At(p + ivec2(1, -1)));
    float lMin = min(lC, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lC, max(max(lNW, lNE), max(lSW, lSE)));
    // Across the brightness gradient is along the edge; short steps where it is faint.
    vec2 along = vec2((lSW + lSE) - (lNW + lNE), (lNE + lSE) - (lNW + lSW));
    float faint = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + faint), vec2(-8.0), vec2(8.0)) * texel;
    vec2 uv = gl_FragCoord.xy * texel;
    vec3 near = 0.5 * (texture(uTexture, uv - along / 6.0).rgb + texture(uTexture, uv + along / 6.0).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(uTexture, uv - along * 0.5).rgb + texture(uTexture, uv + along * 0.5).rgb);
    float lWide = Luma(wide);
    vec3 smoothed = (lWide < lMin || lWide > lMax) ? near : wide;
    // A pixel with no contrast around it keeps its colour exactly.
    fragColor = vec4(lMax - lMin < 1.0 / 32.0 ? centre : smoothed, 1.0);
}
)";

// Alpha is forced to 1, so whatever the source picture holds there cannot make the result
// see-through. Scaling is left to the texture's own filter, so source and target may differ in
// size.
const char* const kStretchFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uTexture, vUv).rgb, 1.0);
}
)";

}  // namespace engine::shader_sources
