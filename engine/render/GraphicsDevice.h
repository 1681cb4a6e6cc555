#pragma once
// The OpenGL renderer. Made by the platform once a GL 3.3 core (or GLES 3.0) context is current and
// attached with RenderSystem::Get().SetDevice(); every frame it draws:
//   0. the main light's shadow map, fitted over the first camera's view (QualitySettings::Shadows);
//   1. each enabled camera in ascending depth into an offscreen frame (colour + depth): its clear, the sky,
//      the scene's meshes (the batcher's static batches, then the renderers drawn on their own with their
//      model matrix and tint; opaque first, then blended), then particles, trails and lines;
//   2. post-processing from the active volumes (depth of field as a blurred copy mixed in by depth, colour
//      grading), copied to the window's frame;
//   3. the UI batch on top, in screen pixels.
// Textures and meshes are uploaded when their Version() changes, the static batches when they are rebuilt.
// Nothing here allocates in a steady frame.
// The frame's size is Screen::Width() x Screen::Height() (drawable pixels; the platform keeps it current).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MaterialBuckets.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneBatcher.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Camera;
class Light;
class RenderSystem;
struct PostProcessState;

class GraphicsDevice {
public:
    // Needs a current context. Null, with the reason on the console, when the shaders do not build.
    static std::unique_ptr<GraphicsDevice> Create(bool gles = false);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    void RenderFrame(RenderSystem& system);

    // The window's frame as last drawn (call before the buffers are swapped), top row first, RGBA bytes.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Waits until the GPU has finished every command so far (benchmarks time whole frames with it).
    void Finish() const;
    // The GL_RENDERER and GL_VERSION strings.
    std::string Description() const;

private:
    GraphicsDevice() = default;
    bool Init(bool gles);
    struct GpuTexture {
        std::weak_ptr<Texture2D> owner;
        unsigned id = 0;
        uint64_t version = 0;
    };
    // A mesh in its own space for renderers drawn on their own; shared by every renderer of that mesh.
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
    };

    void EnsureTargets(int width, int height);
    void DrawCamera(RenderSystem& system, Camera& camera);
    void DrawSky(const Camera& camera, const Matrix4x4& viewProj);
    void SetLights(RenderSystem& system, const Vector3& eye);
    void RenderShadowMap(RenderSystem& system, const Camera& camera);
    void SetShadowUniforms();
    void DrawBatches(unsigned vao, const std::vector<DrawBatch>& batches, bool blended, uint32_t layerMask);
    void DrawMeshes(const std::vector<MeshDraw>& draws, bool blended);
    void SetPlacement(int modelUniform, int normalUniform, const MeshPlacement* placement);
    void SetLook(const Color& tint, const Color& flash);
    void SetReceiving(bool receive);
    unsigned MeshVao(const MeshPtr& mesh);
    void UploadStatic(SceneBatcher& batcher);
    void ApplyMaterial(const Material& material);
    void PostProcess(const PostProcessState& state, float nearPlane, float farPlane);
    void DrawUi();
    unsigned TextureId(const TexturePtr& texture);
    void SweepResources();
    void UploadStream(unsigned vbo, unsigned ibo, const void* vertices, size_t vertexBytes,
                      const std::vector<uint32_t>& indices);

    bool gles_ = false;
    int defaultFramebuffer_ = 0;
    int width_ = 0, height_ = 0;
    GlProgram surface_, shadow_, sky_, blur_, composite_, ui_;
    struct SurfaceUniforms {
        int viewProj, texST, texture, color, emission, lit, ambient, mainDir, mainColor, lightPos, lightColor,
            lightSpot, eye, fog, fogColor, shadowMap, shadowMatrix, shadow, shadowArea, receive, model,
            normalModel, tint, flash;
    } su_{};
    struct SkyUniforms {
        int invViewProj, eye, sky, horizon, viewport;
    } skyUniforms_{};
    struct CompositeUniforms {
        int dof, dofParams, nearFar, grade, saturation, contrast, filter;
    } compositeUniforms_{};
    int blurStep_ = -1, uiScreen_ = -1;
    unsigned sceneVao_ = 0, sceneVbo_ = 0, sceneIbo_ = 0;
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned white_ = 0;
    // The main light's depth map, remade when the quality changes its size; this frame's use of it.
    unsigned shadowFbo_ = 0, shadowMap_ = 0, shadowIbo_ = 0;
    int shadowSize_ = 0, shadowViewProj_ = -1, shadowModel_ = -1;
    struct ShadowFrame {
        bool on = false;
        Matrix4x4 toMap;  // world to map coordinates (0..1)
        float strength = 0, normalOffset = 0, depthBias = 0, taps = 1, texel = 0, fadeStart = 0, fadeEnd = 0;
    } shadowFrame_;
    size_t sceneVboBytes_ = 0;
    uint64_t staticVersion_ = 0;  // the batcher's static lists last uploaded
    // The offscreen frame and the half-size blur pair.
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    unsigned blurFbo_[2] = {0, 0}, blurColor_[2] = {0, 0};
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::vector<BatchVertex> meshScratch_;  // a mesh's vertices on their way to its buffer
    uint64_t frame_ = 0;
    RenderStats* stats_ = nullptr;
    std::vector<Camera*> cameras_;      // scratch: this frame's cameras in drawing order
    const Light* mainLight_ = nullptr;  // this frame's brightest directional light
    bool receiving_ = true;             // the surface program's uReceive
    bool looksPlain_ = true;            // uTint is white and uFlash clear
};

}  // namespace engine
