#pragma once
// Internal: the GLSL of the graphics device, in the subset shared by OpenGL 3.3 core and OpenGL ES 3.0
// (GlProgram adds the version line). Vertex attribute locations: 0 position, 1 normal, 2 uv, 3 colour.

namespace engine::shaders {

extern const char* const kSurfaceVertex;    // world-space meshes, particles and strips
extern const char* const kSurfaceFragment;  // lit or unlit, the main light's shadow, fog
extern const char* const kShadowVertex;     // shadow casters into the light's depth map
extern const char* const kShadowFragment;
extern const char* const kFullscreenVertex;  // one triangle over the screen, no attributes
extern const char* const kSkyFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;  // depth of field mix and colour grading
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
