/*
 * Builds the shared default materials, each on the first call to its getter and then kept in a
 * function-local static until the program ends. A getter hands the same object to each caller, so
 * a setting changed through the pointer changes for everyone using that default.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A white disc whose alpha falls smoothly to zero at the rim.
TexturePtr MakeSoftDisc() {
    constexpr int kSize = 64;
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    tex->name = "Default-Particle";
    tex->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Sampling at pixel centres keeps the disc symmetric: x = 0 maps to about -0.984 and x
            // = 63 to 0.984.
            const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float a = (1.0f - r) * (1.0f - r) * (3.0f - 2.0f * (1.0f - r));  // smooth edge
            // The gain widens the solid core: at r = 0.5, a is 0.5 and alpha 0.8; inside about r =
            // 0.42 the clamp holds alpha at 1.
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(a * 1.6f, 0.0f, 1.0f)));
        }
    }
    return tex;
}

}  // namespace

const MaterialPtr& Material::DefaultLit() {
    static const MaterialPtr m = std::make_shared<Material>("Default-Material");
    return m;
}

const MaterialPtr& Material::DefaultParticle() {
    static const MaterialPtr m = [] {
        auto mat = std::make_shared<Material>("Default-Particle", Color::white, ShaderKind::Unlit);
        mat->renderMode = RenderMode::Transparent;
        mat->cullMode = CullMode::Off;
        mat->mainTexture = MakeSoftDisc();
        return mat;
    }();
    return m;
}

const MaterialPtr& Material::DefaultLine() {
    static const MaterialPtr m = [] {
        auto mat = std::make_shared<Material>("Default-Line", Color::white, ShaderKind::Unlit);
        mat->renderMode = RenderMode::Transparent;
        mat->cullMode = CullMode::Off;
        return mat;
    }();
    return m;
}

}  // namespace engine
