/*
 * Draws a whole frame through OpenGL or GLES: shadow map, cameras into an offscreen target,
 * post-processing to the default framebuffer, then the UI on top. RenderFrame drives these steps
 * in a fixed order, and each relies on GL state and buffers that the earlier ones left. Textures
 * and meshes are uploaded on first use and again when their version changes, and are dropped some
 * time after their owners die. Every call needs the GL context current, and the upload and draw
 * helpers also need stats_, which is set only during RenderFrame.
 */
#include "engine/render/GraphicsDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RibbonRenderer.h"
#include "engine/render/ShadowCascade.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/UiBatch.h"

namespace engine {

namespace {

// Sizes the uniform arrays sent by SetLights, so the surface shader's light arrays have to match
// it.
constexpr int kMaxLights = 4;

// Records the attribute layout in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER at that moment; both must be bound first. Locations 0 to 3 have to match the
// shaders' inputs.
void SetBatchVertexLayout() {
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(3);
    // Colours are four normalised bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, color)));
}

// Leaves the new vertex array and both buffers bound, so a layout call can follow directly. The
// index buffer binding is part of the vertex array's state; the vertex buffer binding is not, and
// is captured only by glVertexAttribPointer.
void MakeVertexArray(unsigned& vao, unsigned& vbo, unsigned& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

// Allocates storage without contents and leaves the texture bound on the active unit, which
// callers use to set further parameters. There is a single mip level, so the filter has to be one
// that needs no mipmaps.
unsigned MakeTexture(int w, int h, GLint internalFormat, GLenum format, GLenum type, GLint filter) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping makes samples taken past the border, as by a blur near the edge, repeat the edge
    // pixel instead of wrapping round.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// The strongest channel times the intensity: colour (0.5, 1, 0.2) at intensity 2 scores 2. It
// ranks lights only and is not sent to a shader.
float Brightness(const Light& l) {
    return l.intensity * std::max({l.color.r, l.color.g, l.color.b});
}

// The shadow map's texture unit (the material's texture is unit 0).
constexpr int kShadowUnit = 1;
// Casters reach this far beyond the view's sphere towards the light.
constexpr float kCasterReach = 60.0f;

}  // namespace

// Returns null when a shader program fails to build; the half-made device is then destroyed, so
// its destructor has to cope with names that were never created.
std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(bool gles) {
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    if (!device->Init(gles)) return nullptr;
    return device;
}

bool GraphicsDevice::Init(bool gles) {
    gles_ = gles;
    // The framebuffer bound now is taken as the final target. Its name is remembered because some
    // platforms do not use 0 for the window.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &defaultFramebuffer_);
    if (!surface_.Build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, gles) ||
        !shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles) ||
        !sky_.Build("sky", shaders::kFullscreenVertex, shaders::kSkyFragment, gles) ||
        !blur_.Build("blur", shaders::kFullscreenVertex, shaders::kBlurFragment, gles) ||
        !composite_.Build("composite", shaders::kFullscreenVertex, shaders::kCompositeFragment, gles) ||
        !ui_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, gles))
        return false;

    const GlProgram& s = surface_;
    // The values are assigned by position, so this order must follow the order of su_'s fields.
    su_ = {s.Uniform("uViewProj"),    s.Uniform("uTexST"),        s.Uniform("uTexture"),
           s.Uniform("uColor"),       s.Uniform("uEmission"),     s.Uniform("uLit"),
           s.Uniform("uAmbient"),     s.Uniform("uMainDir"),      s.Uniform("uMainColor"),
           s.Uniform("uLightPos"),    s.Uniform("uLightColor"),   s.Uniform("uLightSpot"),
           s.Uniform("uEye"),         s.Uniform("uFog"),          s.Uniform("uFogColor"),
           s.Uniform("uShadowMap"),   s.Uniform("uShadowMatrix"), s.Uniform("uShadow"),
           s.Uniform("uShadowArea"),  s.Uniform("uReceive"),      s.Uniform("uModel"),
           s.Uniform("uNormalModel"), s.Uniform("uTint"),         s.Uniform("uFlash")};
    shadowViewProj_ = shadow_.Uniform("uViewProj");
    shadowModel_ = shadow_.Uniform("uModel");
    skyUniforms_ = {sky_.Uniform("uInvViewProj"), sky_.Uniform("uEye"), sky_.Uniform("uSky"),
                    sky_.Uniform("uHorizon"), sky_.Uniform("uViewport")};
    compositeUniforms_ = {composite_.Uniform("uDof"),        composite_.Uniform("uDofParams"),
                          composite_.Uniform("uNearFar"),    composite_.Uniform("uGrade"),
                          composite_.Uniform("uSaturation"), composite_.Uniform("uContrast"),
                          composite_.Uniform("uFilter")};
    blurStep_ = blur_.Uniform("uStep");
    uiScreen_ = ui_.Uniform("uScreen");
    // Texture units never change: set them once.
    surface_.Use();
    glUniform1i(su_.texture, 0);
    glUniform1i(su_.shadowMap, kShadowUnit);
    // These start values have to agree with the cached state in SetReceiving and SetLook, which
    // skip the GL call when they think nothing changed.
    glUniform1i(su_.receive, 1);
    SetPlacement(su_.model, su_.normalModel, nullptr);
    glUniform4f(su_.tint, 1, 1, 1, 1);
    glUniform4f(su_.flash, 0, 0, 0, 0);
    shadow_.Use();
    SetPlacement(shadowModel_, -1, nullptr);
    blur_.Use();
    glUniform1i(blur_.Uniform("uSource"), 0);
    composite_.Use();
    glUniform1i(composite_.Uniform("uScene"), 0);
    glUniform1i(composite_.Uniform("uBlur"), 1);
    glUniform1i(composite_.Uniform("uDepth"), 2);
    ui_.Use();
    glUniform1i(ui_.Uniform("uTexture"), 0);
    glUseProgram(0);

    MakeVertexArray(sceneVao_, sceneVbo_, sceneIbo_);
    SetBatchVertexLayout();
    // A second index buffer for the scene's vertex array: shadow casting shares the vertices but
    // draws its own index list.
    glGenBuffers(1, &shadowIbo_);
    MakeVertexArray(dynamicVao_, dynamicVbo_, dynamicIbo_);
    SetBatchVertexLayout();
    MakeVertexArray(uiVao_, uiVbo_, uiIbo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // Core profiles and GLES 3 draw with a vertex array bound; this one has no attributes, for
    // passes whose vertex shader is fed no vertex data.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    // Stands in for a missing material or UI texture, so the shaders can sample without a special
    // case.
    white_ = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    while (glGetError() != GL_NO_ERROR) {
        // Errors left over from the context's creation are not ours; start clean.
    }
    return true;
}

GraphicsDevice::~GraphicsDevice() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [key, m] : meshes_) {
        const unsigned buffers[] = {m.vbo, m.ibo};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &m.vao);
    }
    // Textures and framebuffers are made on demand, so some of these names may still be zero.
    const unsigned textures[] = {white_, sceneColor_, sceneDepth_, blurColor_[0], blurColor_[1], shadowMap_};
    for (unsigned t : textures)
        if (t) glDeleteTextures(1, &t);
    const unsigned fbos[] = {sceneFbo_, blurFbo_[0], blurFbo_[1], shadowFbo_};
    for (unsigned f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    const unsigned buffers[] = {sceneVbo_, sceneIbo_, dynamicVbo_, dynamicIbo_, uiVbo_, uiIbo_, shadowIbo_};
    glDeleteBuffers(7, buffers);
    const unsigned vaos[] = {sceneVao_, dynamicVao_, uiVao_, emptyVao_};
    glDeleteVertexArrays(4, vaos);
}

void GraphicsDevice::Finish() const {
    glFinish();
}

std::string GraphicsDevice::Description() const {
    // glGetString returns null on an error, and building a std::string from null is undefined.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

// Makes the offscreen colour, depth and half-size blur textures match the screen, and does nothing
// while the size is unchanged. The framebuffer names are kept and get new attachments. It leaves
// one of its own framebuffers bound, so callers bind the one they need.
void GraphicsDevice::EnsureTargets(int width, int height) {
    if (width == width_ && height == height_ && sceneFbo_) return;
    width_ = width;
    height_ = height;
    const unsigned old[] = {sceneColor_, sceneDepth_, blurColor_[0], blurColor_[1]};
    for (unsigned t : old)
        if (t) glDeleteTextures(1, &t);
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenFramebuffers(2, blurFbo_);
    }
    sceneColor_ = MakeTexture(width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
    // Depth is a texture rather than a renderbuffer because the composite pass samples it.
    sceneDepth_ =
        MakeTexture(width, height, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("GraphicsDevice: the offscreen frame is incomplete");
    // Half of 1920 by 1080 is 960 by 540; the lower limit keeps a 1 pixel window from asking for a
    // zero-size texture.
    const int hw = std::max(1, width / 2), hh = std::max(1, height / 2);
    for (int i = 0; i < 2; ++i) {
        blurColor_[i] = MakeTexture(hw, hh, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, blurFbo_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, blurColor_[i], 0);
    }
}

// Returns the GL name for a texture, uploading it first if it is new or changed. The map is keyed
// by address while a weak owner tells whether the entry still means the same object. An upload
// binds the texture on the active unit, so callers select the unit before and bind the returned
// name after.
unsigned GraphicsDevice::TextureId(const TexturePtr& texture) {
    if (!texture) return white_;
    GpuTexture& t = textures_[texture.get()];
    if (t.owner.expired() || t.owner.lock() != texture) {
        // A new texture (or a new one at the address of a freed one).
        if (!t.id) glGenTextures(1, &t.id);
        t.owner = texture;
        // Forgets the previous owner's version so that its number cannot match the new texture's
        // by chance and suppress the upload.
        t.version = 0;
    }
    if (t.version != texture->Version()) {
        t.version = texture->Version();
        glBindTexture(GL_TEXTURE_2D, t.id);
        // The default alignment of 4 assumes padded rows, so a one-byte-per-pixel image 5 wide
        // would be read with 3 extra bytes per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool alpha = texture->Format() == TextureFormat::Alpha8;
#ifdef __EMSCRIPTEN__
        // WebGL 2 has no texture swizzle: one channel is uploaded as white pixels with that alpha.
        if (alpha) {
            static std::vector<uint8_t> expanded;
            const std::vector<uint8_t>& bytes = texture->Data();
            // Fills everything with 255, then writes each source byte into the fourth slot: 10,
            // 200 becomes 255, 255, 255, 10, 255, 255, 255, 200.
            expanded.assign(bytes.size() * 4, 255);
            for (std::size_t i = 0; i < bytes.size(); ++i) expanded[i * 4 + 3] = bytes[i];
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, expanded.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->Data().data());
        }
#else
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
                     alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->Data().data());
        if (alpha) {
            // One channel read as white with that alpha, in GL and GLES alike.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
#endif
        const bool smooth = texture->filterMode == FilterMode::Bilinear;
        // Single-channel textures get no mipmaps, so their minifying filter must stay a plain one
        // or the texture would be incomplete.
        const bool mips = smooth && !alpha;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mips ? GL_LINEAR_MIPMAP_LINEAR : (smooth ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        // Filter and wrap settings are read only inside this upload branch, so a change to them
        // reaches GL together with a new version.
        const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return t.id;
}

// Frees GL objects whose engine owner is gone. Owners are held weakly and may die at any time, so
// deletion waits for this call, which runs inside a frame where GL calls are possible.
void GraphicsDevice::SweepResources() {
    std::erase_if(textures_, [](const auto& entry) {
        if (!entry.second.owner.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
    std::erase_if(meshes_, [](const auto& entry) {
        const GpuMesh& m = entry.second;
        if (!m.owner.expired()) return false;
        const unsigned buffers[] = {m.vbo, m.ibo};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &m.vao);
        return true;
    });
}

// Returns the vertex array for a mesh, uploading when it is new or its version changed, with the
// same address-and-owner check as TextureId. Creating or uploading changes the bound vertex array,
// so callers bind the result themselves.
unsigned GraphicsDevice::MeshVao(const MeshPtr& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    if (g.owner.expired() || g.owner.lock() != mesh) {
        // A new mesh (or a new one at the address of a freed one).
        if (!g.vao) {
            MakeVertexArray(g.vao, g.vbo, g.ibo);
            SetBatchVertexLayout();
        }
        g.owner = mesh;
        g.version = 0;
    }
    if (g.version != mesh->Version()) {
        g.version = mesh->Version();
        const Mesh& m = *mesh;
        const uint32_t white = UiBatch::PackColor(Color::white);
        meshScratch_.resize(m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            // Missing attributes are filled per vertex: with 4 vertices and 2 uv entries, the last
            // two get a default Vector2. Normals fall back to zero and colours to white.
            meshScratch_[i] = {m.vertices[i], i < m.normals.size() ? m.normals[i] : Vector3::zero,
                               i < m.uv.size() ? m.uv[i] : Vector2{},
                               i < m.colors.size() ? UiBatch::PackColor(m.colors[i]) : white};
        }
        // The vertex array goes first because the index buffer binding below is stored in
        // whichever array is bound.
        glBindVertexArray(g.vao);
        const size_t vertexBytes = meshScratch_.size() * sizeof(BatchVertex);
        const size_t indexBytes = m.triangles.size() * sizeof(uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), meshScratch_.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), m.triangles.data(),
                     GL_STATIC_DRAW);
        stats_->bytesUploaded += static_cast<long long>(vertexBytes + indexBytes);
    }
    return g.vao;
}

// Brings the shared static buffers up to date with the batcher. Vertices and indices are tracked
// separately, so moved geometry costs a partial vertex upload while the index lists stay as they
// are. RenderFrame calls it before the shadow pass, which already draws from these buffers.
void GraphicsDevice::UploadStatic(SceneBatcher& batcher) {
    // The world-space vertices: everything after a new layout, else just what was baked since.
    const SceneBatcher::DirtyRange dirty = batcher.TakeDirty();
    const auto& vertices = batcher.Vertices();
    glBindVertexArray(sceneVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
    const size_t bytes = vertices.size() * sizeof(BatchVertex);
    // glBufferSubData cannot write past the allocated size, so growth forces a full upload even
    // when only a part is dirty.
    if (dirty.all || bytes > sceneVboBytes_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices.data(), GL_DYNAMIC_DRAW);
        sceneVboBytes_ = bytes;
        stats_->bytesUploaded += static_cast<long long>(bytes);
    } else if (dirty.end > dirty.begin) {
        // A dirty range of 100 to 130 sends 30 vertices, written at the byte offset of vertex 100.
        const size_t changed = (dirty.end - dirty.begin) * sizeof(BatchVertex);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(dirty.begin * sizeof(BatchVertex)),
                        static_cast<GLsizeiptr>(changed), vertices.data() + dirty.begin);
        stats_->bytesUploaded += static_cast<long long>(changed);
    }
    // The index lists are sent only when the static version moves.
    if (batcher.StaticVersion() == staticVersion_) return;
    staticVersion_ = batcher.StaticVersion();
    const auto upload = [this](unsigned ibo, const std::vector<uint32_t>& indices) {
        const size_t n = indices.size() * sizeof(uint32_t);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(n), indices.data(), GL_STATIC_DRAW);
        stats_->bytesUploaded += static_cast<long long>(n);
    };
    upload(shadowIbo_, batcher.StaticShadowIndices());
    upload(sceneIbo_, batcher.StaticIndices());  // last: it stays bound to the scene's vertex array
}

// Sends the model matrix and, where the shader has one, the normal matrix to the program in use. A
// null placement selects the default one, used for geometry already in world space. The shadow
// program passes -1 since it has no normal matrix.
void GraphicsDevice::SetPlacement(int modelUniform, int normalUniform, const MeshPlacement* placement) {
    static const MeshPlacement identity;
    const MeshPlacement& p = placement ? *placement : identity;
    glUniformMatrix4fv(modelUniform, 1, GL_FALSE, &p.model[0][0]);
    if (normalUniform >= 0) glUniformMatrix3fv(normalUniform, 1, GL_FALSE, &p.normal[0][0]);
}

// Skips the call only when the look was plain and stays plain; any tinted or flashing object is
// sent in full. A flash with zero alpha counts as plain whatever its colour. The surface program
// must be in use.
void GraphicsDevice::SetLook(const Color& tint, const Color& flash) {
    const bool plain = tint == Color::white && flash.a <= 0.0f;
    if (plain && looksPlain_) return;
    looksPlain_ = plain;
    glUniform4f(su_.tint, tint.r, tint.g, tint.b, tint.a);
    glUniform4f(su_.flash, flash.r, flash.g, flash.b, flash.a);
}

void GraphicsDevice::SetReceiving(bool receive) {
    // receiving_ mirrors the uniform, so uReceive must not be set elsewhere without updating it.
    if (receive == receiving_) return;
    receiving_ = receive;
    glUniform1i(su_.receive, receiving_ ? 1 : 0);
}

// Replaces the whole contents of a buffer pair. The matching vertex array must be bound
// beforehand, because binding the index buffer changes the array that is current.
void GraphicsDevice::UploadStream(unsigned vbo, unsigned ibo, const void* vertices, size_t vertexBytes,
                                  const std::vector<uint32_t>& indices) {
    // Orphaning the old storage lets the driver keep drawing from it while the new data arrives.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    stats_->bytesUploaded += static_cast<long long>(vertexBytes + indices.size() * sizeof(uint32_t));
}

// Renders one frame. Batches are updated and uploaded before any pass draws them, the shadow map
// is made before the cameras that sample it, and the UI comes after post-processing so that blur
// and grading leave it untouched. stats_ points into the render system for the length of this call
// only.
void GraphicsDevice::RenderFrame(RenderSystem& system) {
    ++frame_;
    stats_ = &system.MutableStats();
    *stats_ = {};
    // A minimised window can report a size of zero, which no render target can have.
    const int width = std::max(1, Screen::Width()), height = std::max(1, Screen::Height());
    EnsureTargets(width, height);
    // Sweeping checks every cached entry, so it is done once in 600 frames, about every 10 seconds
    // at 60 frames per second.
    if (frame_ % 600 == 0) SweepResources();

    SceneBatcher& batcher = system.Batcher();
    batcher.Update();
    UploadStatic(batcher);

    cameras_.clear();
    system.ForEachCamera([this](Camera& c) {
        if (c.IsActiveAndEnabled()) cameras_.push_back(&c);
    });
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (there are only a few cameras).
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    mainLight_ = nullptr;
    system.ForEachLight([this](Light& l) {
        // The brightest active directional light becomes the main one; on a tie the first found
        // stays. It is the only light that casts shadows.
        if (l.IsActiveAndEnabled() && l.intensity > 0.0f && l.type == LightType::Directional &&
            (!mainLight_ || Brightness(l) > Brightness(*mainLight_)))
            mainLight_ = &l;
    });
    // Cleared before the shadow pass, which can return early; otherwise the last frame's shadow
    // settings would stay in force.
    shadowFrame_.on = false;
    // A single map is fitted to the camera that draws first, and the other cameras reuse it.
    if (!cameras_.empty()) RenderShadowMap(system, *cameras_.front());

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks, and earlier passes leave depth writes
    // off, so all three are reset before clearing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface at exactly the stored depth draw over what is there.
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise on screen in the left-handed frame (see Mesh.h).
    glFrontFace(GL_CW);

    float nearPlane = 0.3f, farPlane = 1000.0f;
    for (size_t i = 0; i < cameras_.size(); ++i) {
        DrawCamera(system, *cameras_[i]);
        // Post-processing gets one depth range for the whole screen, taken from the first camera;
        // the initial values serve when there is no camera.
        if (i == 0) nearPlane = cameras_[i]->nearClipPlane, farPlane = cameras_[i]->farClipPlane;
    }
    stats_->cameras = static_cast<int>(cameras_.size());

    PostProcess(system.ResolvePostProcessing(), nearPlane, farPlane);
    DrawUi();
    glBindVertexArray(0);
    stats_ = nullptr;
}

// Draws one camera's view into its part of the offscreen frame: clear, per-camera uniforms, then
// opaque and blended geometry. Particles and ribbons are rebuilt here for each camera because
// their geometry depends on the eye and the camera's axes.
void GraphicsDevice::DrawCamera(RenderSystem& system, Camera& camera) {
    const Rect pr = camera.PixelRect();
    const int x = static_cast<int>(std::lround(pr.x)), y = static_cast<int>(std::lround(pr.y));
    const int w = static_cast<int>(std::lround(pr.width)), h = static_cast<int>(std::lround(pr.height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear but the scissor box does, so this keeps the clear inside
    // the camera's rectangle.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Matrix4x4 viewProj = camera.ViewProjectionMatrix();
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox:
            // Only depth is cleared, since the sky pass overwrites the colours of the whole
            // viewport.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera, viewProj);
            break;
        case CameraClearFlags::Depth:
            // Keeps the colours of earlier cameras and drops their depth, so this camera's objects
            // appear on top of them.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const Transform& t = camera.GetTransform();
    const Vector3 eye = t.Position();
    surface_.Use();
    glUniformMatrix4fv(su_.viewProj, 1, GL_FALSE, &viewProj.ToGlm()[0][0]);
    glUniform3f(su_.eye, eye.x, eye.y, eye.z);
    const RenderSettings& rs = RenderSettings::Current();
    glUniform3f(su_.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    // Zero means no fog, so the modes are shifted up by one: the enum value 0 is sent as 1.
    const float fogMode = rs.fog ? 1.0f + static_cast<float>(rs.fogMode) : 0.0f;
    glUniform4f(su_.fog, fogMode, rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
    glUniform3f(su_.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    SetLights(system, eye);
    // The surface program must be in use by now, as this and the light setup write to its
    // uniforms.
    SetShadowUniforms();

    SceneBatcher& batcher = system.Batcher();
    batcher.BuildDrawList(viewProj, camera.cullingMask);
    stats_->renderersDrawn += batcher.VisibleCount();

    DynamicGeometry& dynamic = system.Dynamic();
    dynamic.Begin(eye, t.Right(), t.Up());
    const uint32_t mask = camera.cullingMask;
    const auto seen = [mask](const Component& c) {
        // Each layer is one bit of the mask: 5 shows layers 0 and 2 but not 1. Masking with 31
        // keeps the shift within the 32 bits.
        return ((mask >> (c.GetGameObject().Layer() & 31)) & 1u) != 0;
    };
    system.ForEachParticleSystem([&](ParticleSystem& ps) {
        if (ps.IsActiveAndEnabled() && seen(ps)) dynamic.AddParticles(ps);
    });
    system.ForEachRibbon([&](RibbonRenderer& r) {
        if (r.IsActiveAndEnabled() && seen(r)) dynamic.AddRibbon(r);
    });
    dynamic.Finish();
    stats_->particlesDrawn += dynamic.ParticleCount();
    // Must precede the upload, or the dynamic index buffer would be attached to another vertex
    // array.
    glBindVertexArray(dynamicVao_);
    UploadStream(dynamicVbo_, dynamicIbo_, dynamic.Vertices().data(),
                 dynamic.Vertices().size() * sizeof(BatchVertex), dynamic.Indices());

    // Opaque before blended, scene before effects within each.
    for (bool blended : {false, true}) {
        DrawBatches(sceneVao_, batcher.StaticBatches(), blended, camera.cullingMask);
        DrawMeshes(batcher.Draws(), blended);
        // All layers pass here because hidden systems were already left out when the geometry was
        // built.
        DrawBatches(dynamicVao_, dynamic.Batches(), blended, ~0u);
    }
    // Blended materials leave depth writes off and blending on, so both are reset for what
    // follows.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Fills the viewport with the sky. The inverse view-projection lets the shader turn a pixel back
// into a view direction, which is why the viewport's position and size are sent too. It changes
// the program in use, so it runs before the surface program is selected.
void GraphicsDevice::DrawSky(const Camera& camera, const Matrix4x4& viewProj) {
    const RenderSettings& rs = RenderSettings::Current();
    const Rect pr = camera.PixelRect();
    const Vector3 eye = camera.GetTransform().Position();
    const Matrix4x4 inv = viewProj.Inverse();
    sky_.Use();
    glUniformMatrix4fv(skyUniforms_.invViewProj, 1, GL_FALSE, &inv.ToGlm()[0][0]);
    glUniform3f(skyUniforms_.eye, eye.x, eye.y, eye.z);
    glUniform3f(skyUniforms_.sky, rs.skyColor.r, rs.skyColor.g, rs.skyColor.b);
    glUniform3f(skyUniforms_.horizon, rs.horizonColor.r, rs.horizonColor.g, rs.horizonColor.b);
    glUniform4f(skyUniforms_.viewport, pr.x, pr.y, pr.width, pr.height);
    // Depth testing and writing are both off: the sky covers the whole view yet leaves the cleared
    // depth for the scene.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_->drawCalls;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Sends the main directional light and up to four point or spot lights for this eye position.
// Directional lights other than the main one contribute nothing.
void GraphicsDevice::SetLights(RenderSystem& system, const Vector3& eye) {
    const Light* main = mainLight_;
    const Light* chosen[kMaxLights] = {};
    float scores[kMaxLights] = {};
    int count = 0;
    system.ForEachLight([&](Light& l) {
        if (!l.IsActiveAndEnabled() || l.intensity <= 0.0f) return;
        if (l.type == LightType::Directional) return;
        if (l.range <= 0.0f) return;
        // Bright lights near the eye matter most; keep the best four.
        const float gap = std::max(0.0f, Vector3::Distance(l.GetTransform().Position(), eye) - l.range);
        const float score = Brightness(l) / (1.0f + gap);
        // The first four lights fill the slots in turn; a later one replaces the lowest score, and
        // only if its own is higher.
        int slot = count < kMaxLights ? count++ : -1;
        if (slot < 0) {
            slot = static_cast<int>(std::min_element(scores, scores + kMaxLights) - scores);
            if (scores[slot] >= score) return;
        }
        chosen[slot] = &l;
        scores[slot] = score;
    });
    if (main) {
        const Vector3 dir = main->GetTransform().Forward();
        const float k = main->intensity;
        glUniform3f(su_.mainDir, dir.x, dir.y, dir.z);
        glUniform3f(su_.mainColor, main->color.r * k, main->color.g * k, main->color.b * k);
    } else {
        glUniform3f(su_.mainDir, 0, -1, 0);
        // Black light needs no separate shader path, and the direction stays a valid unit vector.
        glUniform3f(su_.mainColor, 0, 0, 0);
    }
    // Zero-filled because all four entries are always sent; an unused one is then black with a
    // range of 0.
    float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, spot[kMaxLights * 4] = {};
    for (int i = 0; i < count; ++i) {
        const Light& l = *chosen[i];
        const Transform& lt = l.GetTransform();
        const Vector3 p = lt.Position(), d = lt.Forward();
        // The fourth components carry extra data: range with the position, a spot flag with the
        // colour, and the cosine of the half angle with the direction.
        pos[i * 4] = p.x, pos[i * 4 + 1] = p.y, pos[i * 4 + 2] = p.z, pos[i * 4 + 3] = l.range;
        col[i * 4] = l.color.r * l.intensity, col[i * 4 + 1] = l.color.g * l.intensity;
        col[i * 4 + 2] = l.color.b * l.intensity, col[i * 4 + 3] = l.type == LightType::Spot ? 1.0f : 0.0f;
        spot[i * 4] = d.x, spot[i * 4 + 1] = d.y, spot[i * 4 + 2] = d.z;
        // A 60 degree cone gives cos(30), about 0.866, which a shader can compare with a dot
        // product. The clamp keeps the half angle between 0.5 and 89.5 degrees, so the cosine
        // stays positive.
        spot[i * 4 + 3] = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    }
    glUniform4fv(su_.lightPos, kMaxLights, pos);
    glUniform4fv(su_.lightColor, kMaxLights, col);
    glUniform4fv(su_.lightSpot, kMaxLights, spot);
}

// Draws the casters' depth as seen from the main light and fills shadowFrame_ with what the
// surface shader needs to sample it. Every early return leaves shadowFrame_.on false, so the scene
// is then drawn without shadows.
void GraphicsDevice::RenderShadowMap(RenderSystem& system, const Camera& camera) {
    const ShadowQuality quality = QualitySettings::Shadows();
    if (quality == ShadowQuality::Off || !mainLight_ || !mainLight_->shadows ||
        mainLight_->shadowStrength <= 0.0f)
        return;
    const int size = QualitySettings::ShadowResolution(quality);
    // The map is rebuilt only when the quality setting changes its size; the framebuffer is kept
    // and gets the new texture.
    if (size != shadowSize_) {
        if (shadowMap_) glDeleteTextures(1, &shadowMap_);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        shadowSize_ = size;
        // Read with a depth comparison and bilinear filtering: each tap is already a 2x2 filtered test.
        shadowMap_ =
            MakeTexture(size, size, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, so colour output and reading are switched off; otherwise
        // the framebuffer may count as incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("GraphicsDevice: the shadow map is incomplete");
    }
    const Light& light = *mainLight_;
    const float distance = QualitySettings::ShadowDistance();
    const ShadowCascade cascade =
        ShadowCascade::Fit(camera, light.GetTransform().Forward(), distance, size, kCasterReach);

    SceneBatcher& batcher = system.Batcher();
    // Builds the lists from the light's point of view, so objects outside the camera's view can
    // still cast into it.
    batcher.BuildShadowCasters(cascade.viewProjection, camera.cullingMask);
    stats_->shadowCasters = batcher.CasterCount();

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The depth clear below has no effect while depth writes are masked, and the previous frame's
    // last passes left them off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides: open meshes (a plane, a wall quad) cast from either side. The slope-scaled offset keeps
    // steep faces off their own shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadow_.Use();
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, &cascade.viewProjection.ToGlm()[0][0]);
    // Static batches are baked in world space and need no model matrix; the uniform may still hold
    // the last mesh of the previous frame.
    SetPlacement(shadowModel_, -1, nullptr);
    glBindVertexArray(sceneVao_);
    // Temporarily swaps the index buffer inside the scene's vertex array to the shadow list.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIbo_);
    for (const DrawBatch& b : batcher.StaticShadowBatches()) {
        if (!SceneBatcher::LayerSeen(camera.cullingMask, b.layer)) continue;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++stats_->drawCalls;
    }
    // Puts the scene's own indices back while its vertex array is still bound. Without this the
    // later scene batches would read the shadow list, and binding a mesh first would change that
    // mesh's array instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneIbo_);
    for (const MeshDraw& d : batcher.ShadowDraws()) {
        glBindVertexArray(MeshVao(*d.mesh));
        SetPlacement(shadowModel_, -1, d.placement);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
        ++stats_->drawCalls;
    }
    // Left on, the offset would also push the camera passes' depth away.
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Biases are given in texels and turned into metres and the map's depth units.
    ShadowFrame& f = shadowFrame_;
    f.on = true;
    // Moves clip coordinates from -1..1 to the 0..1 of texture coordinates and depth: -1 becomes
    // 0, 0 becomes 0.5 and 1 stays 1.
    f.toMap = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f}) *
              cascade.viewProjection;
    f.strength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    f.normalOffset = std::max(light.shadowNormalBias, 0.0f) * cascade.texelWorld;
    // With a bias of 2 texels, 0.05 metres per texel and a depth range of 100 metres, the result
    // is 0.1 / 100 = 0.001. Scaling by the texel keeps the bias fitting when resolution or
    // distance changes.
    f.depthBias = std::max(light.shadowBias, 0.0f) * cascade.texelWorld / cascade.depthRange;
    f.taps = quality == ShadowQuality::High ? 9.0f : 1.0f;
    f.texel = 1.0f / static_cast<float>(size);
    f.fadeEnd = cascade.distance;
    // Shadows fade over the last tenth of their distance: for 100 metres, from 90 to 100, so they
    // do not end at a hard line.
    f.fadeStart = cascade.distance * 0.9f;
}

void GraphicsDevice::SetShadowUniforms() {
    const ShadowFrame& f = shadowFrame_;
    // A strength of zero stands for no shadows, so the remaining uniforms can keep old values when
    // the map is off.
    glUniform4f(su_.shadow, f.on ? f.strength : 0.0f, f.normalOffset, f.depthBias, f.taps);
    if (!f.on) return;
    glUniformMatrix4fv(su_.shadowMatrix, 1, GL_FALSE, &f.toMap.ToGlm()[0][0]);
    glUniform3f(su_.shadowArea, f.texel, f.fadeStart, f.fadeEnd);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // Unit 0 must be active again, since texture uploads and binds elsewhere act on the active
    // unit.
    glActiveTexture(GL_TEXTURE0);
}

// Sets uniforms, texture, culling, blending and depth writes for one material. Each of these is
// set on every call, so nothing carries over from the previous material. The surface program must
// be in use.
void GraphicsDevice::ApplyMaterial(const Material& m) {
    glUniform4f(su_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(su_.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
    glUniform4f(su_.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glUniform1i(su_.lit, m.shader == ShaderKind::Lit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    // TextureId may bind the texture itself while uploading, but as an argument it runs before
    // this bind, so the right one ends up bound.
    glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture));
    if (m.cullMode == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m.cullMode == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    switch (m.renderMode) {
        case RenderMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case RenderMode::Transparent:
            glEnable(GL_BLEND);
            // Colour 1.0 at alpha 0.25 over 0.4 gives 0.25 + 0.3 = 0.55. Alpha has its own factors
            // so that drawing over an opaque target keeps it at 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are still tested against depth but do not write it, so they cannot
            // hide others drawn later behind them.
            glDepthMask(GL_FALSE);
            break;
        case RenderMode::Additive:
            glEnable(GL_BLEND);
            // Adds light without darkening what is behind: 1.0 at alpha 0.25 over 0.4 gives 0.65.
            // The target's alpha is left as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

// Draws the world-space batches of one kind, blended or not. It sets neither placement nor tint
// and relies on them being neutral, which Init sets up and DrawMeshes restores.
void GraphicsDevice::DrawBatches(unsigned vao, const std::vector<DrawBatch>& batches, bool blended,
                                 uint32_t layerMask) {
    bool bound = false;
    for (const DrawBatch& b : batches) {
        if (b.material->IsBlended() != blended || b.indexCount == 0) continue;
        if (!SceneBatcher::LayerSeen(layerMask, b.layer)) continue;
        // Binding waits for the first batch that passes the filters, so a list with nothing to
        // draw costs no GL call.
        if (!bound) {
            glBindVertexArray(vao);
            bound = true;
        }
        ApplyMaterial(*b.material);
        SetReceiving(b.receiveShadows);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++stats_->drawCalls;
        (vao == sceneVao_ ? stats_->meshBatches : stats_->dynamicBatches) += 1;
        stats_->triangles += static_cast<int>(b.indexCount / 3);
    }
}

// Draws meshes that keep their own buffers and are placed by a matrix. Material and mesh are set
// again only when they differ from the previous draw, so lists that group equal ones need fewer
// state changes.
void GraphicsDevice::DrawMeshes(const std::vector<MeshDraw>& draws, bool blended) {
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    bool placed = false, flipped = false;
    for (const MeshDraw& d : draws) {
        if (d.material->IsBlended() != blended) continue;
        if (d.material != material) {
            material = d.material;
            ApplyMaterial(*material);
        }
        if (d.mesh->get() != mesh) {
            mesh = d.mesh->get();
            glBindVertexArray(MeshVao(*d.mesh));
        }
        if (d.placement->flip != flipped) {
            // A mirrored object's triangles turn the other way on screen.
            flipped = d.placement->flip;
            glFrontFace(flipped ? GL_CCW : GL_CW);
        }
        SetPlacement(su_.model, su_.normalModel, d.placement);
        placed = true;
        SetLook(d.tint, d.flash);
        SetReceiving(d.receiveShadows);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
        ++stats_->drawCalls;
        ++stats_->meshDraws;
        stats_->triangles += static_cast<int>(d.indexCount / 3);
    }
    // What follows (particles, trails, the next batches) is in world space and untinted.
    if (placed) SetPlacement(su_.model, su_.normalModel, nullptr);
    SetLook(Color::white, Color::clear);
    // The winding is global GL state, so a mirrored last object would otherwise turn the culling
    // of later draws inside out.
    if (flipped) glFrontFace(GL_CW);
}

// Brings the offscreen frame to the default framebuffer, by a plain copy when no effect is on,
// else through an optional blur and one composite pass. Both paths end with the default
// framebuffer bound.
void GraphicsDevice::PostProcess(const PostProcessState& state, float nearPlane, float farPlane) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!state.Any()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(defaultFramebuffer_));
        // A blit obeys the scissor box, which has to be off here; DrawCamera disables it when it
        // finishes. Both sides have the same size, so no filtering is needed.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(defaultFramebuffer_));
        return;
    }
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    if (state.depthOfField) {
        // Half size, blurred twice in each direction: scene -> A (horizontal) -> B (vertical) -> A -> B.
        const int hw = std::max(1, width_ / 2), hh = std::max(1, height_ / 2);
        glViewport(0, 0, hw, hh);
        blur_.Use();
        const int step = blurStep_;
        unsigned source = sceneColor_;
        // Passes alternate between the two blur targets, each reading the one written before, so
        // no texture is read while being written. Four passes end in blurColor_[1], the one the
        // composite binds.
        for (int pass = 0; pass < 4; ++pass) {
            const int target = pass % 2;
            glBindFramebuffer(GL_FRAMEBUFFER, blurFbo_[target]);
            glBindTexture(GL_TEXTURE_2D, source);
            // The second round samples wider to enlarge the blur. At a half width of 960 the
            // horizontal steps are 1.5 / 960 and then 2.5 / 960 in texture coordinates.
            const float spread = pass < 2 ? 1.5f : 2.5f;
            if (target == 0)
                glUniform2f(step, spread / hw, 0.0f);
            else
                glUniform2f(step, 0.0f, spread / hh);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats_->drawCalls;
            ++stats_->postPasses;
            source = blurColor_[target];
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(defaultFramebuffer_));
    glViewport(0, 0, width_, height_);
    composite_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blurColor_[1]);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, sceneDepth_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(compositeUniforms_.dof, state.depthOfField ? 1 : 0);
    // The aperture is sent inverted relative to 5.6: 2.8 gives 2 and 5.6 gives 1, so a smaller
    // number means more blur range to the shader.
    glUniform3f(compositeUniforms_.dofParams, state.focusDistance, 5.6f / state.aperture, state.strength);
    glUniform2f(compositeUniforms_.nearFar, nearPlane, farPlane);
    glUniform1i(compositeUniforms_.grade, state.colorGrading ? 1 : 0);
    glUniform1f(compositeUniforms_.saturation, state.saturation);
    glUniform1f(compositeUniforms_.contrast, state.contrast);
    glUniform3f(compositeUniforms_.filter, state.colorFilter.r, state.colorFilter.g, state.colorFilter.b);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_->drawCalls;
    ++stats_->postPasses;
}

// Draws the queued UI commands in their given order straight to the default framebuffer. The order
// matters because depth testing is off and later commands cover earlier ones.
void GraphicsDevice::DrawUi() {
    const auto& commands = UiBatch::Commands();
    if (commands.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(defaultFramebuffer_));
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.Use();
    glUniform2f(uiScreen_, static_cast<float>(width_), static_cast<float>(height_));
    // Bound before the upload so that the index buffer attaches to the UI's own vertex array.
    glBindVertexArray(uiVao_);
    const auto& vertices = UiBatch::Vertices();
    UploadStream(uiVbo_, uiIbo_, vertices.data(), vertices.size() * sizeof(UiVertex), UiBatch::Indices());
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatchCommand& cmd : commands) {
        if (cmd.indexCount == 0) continue;
        if (cmd.clipped) {
            // Clip rectangles are top-left based; GL's scissor is bottom-left based.
            const int x0 = static_cast<int>(std::floor(cmd.clip.XMin())),
                      x1 = static_cast<int>(std::ceil(cmd.clip.XMax()));
            const int y0 = static_cast<int>(std::floor(cmd.clip.YMin())),
                      y1 = static_cast<int>(std::ceil(cmd.clip.YMax()));
            glEnable(GL_SCISSOR_TEST);
            // On a screen 600 high, a clip from y 100 to 200 becomes a box starting at 400 and 100
            // high. The sizes are held at zero or more because glScissor rejects negative ones.
            glScissor(x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureId(cmd.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
        ++stats_->drawCalls;
        ++stats_->uiBatches;
    }
    // The scissor box would otherwise cut off later clears and copies.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Copies the default framebuffer, UI included, as RGBA rows from the top down. It returns false
// before the first frame has set a size, or when GL reports an error, which can also be one left
// by an earlier call.
bool GraphicsDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = width_;
    height = height_;
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(defaultFramebuffer_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run from the bottom; images from the top.
    std::vector<uint8_t> line(row);
    // Swaps rows from the outside in: with 5 rows, 0 and 4 change places, then 1 and 3, and the
    // middle one stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return true;
}

}  // namespace engine
