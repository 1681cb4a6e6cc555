#pragma once
// How a surface looks: a colour (with alpha), an emission colour, an optional main texture with tiling,
// the lighting model and the blending. Renderers share materials through std::shared_ptr; everything drawn
// with one material in one frame is merged into one draw call, so share materials where the look is the
// same. A copy (the copy constructor) is an independent material with the same settings and name.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class ShaderKind {
    Lit,    // ambient + the main directional light + up to four point or spot lights, fog
    Unlit,  // colour x texture x vertex colour, fog
};

enum class RenderMode {
    Opaque,       // depth tested and written; alpha ignored
    Transparent,  // alpha blended after the opaque geometry, depth tested, not written
    Additive,     // added to the frame after the opaque geometry (flashes, glows)
};

enum class CullMode { Back, Front, Off };

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}
    Material(std::string name, const Color& color, ShaderKind shader = ShaderKind::Lit)
        : name(std::move(name)), color(color), shader(shader) {}

    std::string name;
    Color color = Color::white;          // main colour; alpha is used by Transparent and Additive
    Color emissionColor = Color::black;  // added after lighting
    TexturePtr mainTexture;              // null: plain colour
    Vector2 mainTextureScale{1.0f, 1.0f};
    Vector2 mainTextureOffset{0.0f, 0.0f};
    ShaderKind shader = ShaderKind::Lit;
    RenderMode renderMode = RenderMode::Opaque;
    CullMode cullMode = CullMode::Back;

    bool IsBlended() const { return renderMode != RenderMode::Opaque; }

    // Shared defaults: the lit white surface used when a renderer has no material, the soft round particle
    // (alpha blended, unlit) and the unlit line material (trails, lines).
    static const MaterialPtr& DefaultLit();
    static const MaterialPtr& DefaultParticle();
    static const MaterialPtr& DefaultLine();
};

}  // namespace engine
