#pragma once

// GLSL ES 3.00 sources of the renderer's programs (valid for both GL ES 3.0 and WebGL 2).
namespace engine::shader_sources {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;
extern const char* const kSmoothFragment;

}  // namespace engine::shader_sources
