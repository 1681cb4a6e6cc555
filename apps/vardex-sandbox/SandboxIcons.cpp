/*
 * Draws item icons from boxes, discs and a diagonal stripe, so that no image files are needed for
 * them. PaintItemIcons walks the item database, gives an icon that lacks a texture a fresh
 * Painter, lets Paint choose the shapes from the item's category and name, and stores the result
 * in the sprite. Coordinates are pixels on a 64 by 64 square with y pointing up. Later shapes
 * overwrite earlier ones, so the order of the calls matters.
 */
#include "apps/vardex-sandbox/SandboxIcons.h"

#include <cmath>
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "framework/items/ItemDatabase.h"

namespace Sandbox {
namespace {

using engine::Color;

constexpr int kSize = 64;

class Painter {
public:
    Painter() : m_Texture(std::make_shared<engine::Texture2D>(kSize, kSize)) {
        Box(0, 0, kSize, kSize, {1, 1, 1, 0});
    }
    // The upper bounds are exclusive: 6 to 18 fills 12 pixels. Nothing is clipped here, so callers
    // must stay within 0 to 64.
    void Box(int x0, int y0, int x1, int y1, const Color& c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m_Texture->SetPixel(x, y, c);
    }
    void Disc(float cx, float cy, float r, const Color& c) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) <= r)
                    m_Texture->SetPixel(x, y, c);
    }
    void Diagonal(int width, const Color& c) {  // bottom-left to top-right
        for (int y = 0; y < kSize; ++y)
            for (int x = 10; x < kSize - 6; ++x)
                if (std::abs(x - y) <= width) m_Texture->SetPixel(x, y, c);
    }
    std::shared_ptr<engine::Texture2D> Done() {
        m_Texture->Apply();
        return m_Texture;
    }

private:
    std::shared_ptr<engine::Texture2D> m_Texture;
};

const Color kMetal{0.8f, 0.82f, 0.86f, 1.0f};
const Color kBrass{0.92f, 0.74f, 0.32f, 1.0f};
const Color kRed{0.9f, 0.2f, 0.18f, 1.0f};
const Color kWood{0.6f, 0.4f, 0.22f, 1.0f};
const Color kOlive{0.45f, 0.55f, 0.32f, 1.0f};

// Names and categories are compared exactly. An unlisted gun gets the long, thin metal barrel, and
// an unlisted category ends up as the token in the last branch.
void Paint(Painter& p, const std::string& category, const std::string& name) {
    if (category == "Guns") {
        const int length = name == "Pistol" ? 34 : name == "Grenade Launcher" ? 42 : 52;
        const int thickness = name == "Shotgun" || name == "Grenade Launcher" ? 13 : 9;
        p.Box(6, 34, 6 + length, 34 + thickness, name == "Grenade Launcher" ? kOlive : kMetal);
        // The grip reaches up to 36 while the barrel starts at 34, so the two overlap and no gap
        // shows.
        p.Box(10, 16, 20, 36, name == "Shotgun" || name == "Crossbow" ? kWood : kMetal);
        if (name == "Assault Rifle") p.Box(28, 20, 36, 34, kMetal);
        if (name == "Crossbow") p.Box(48, 14, 54, 62, kWood);
    } else if (category == "Melee") {
        p.Diagonal(4, kMetal);
        p.Box(6, 6, 18, 18, kWood);
    } else if (category == "Ammunition") {
        const Color tip = name == "12 Gauge Shells" ? kRed : name == "40mm Grenades" ? kOlive : kBrass;
        const int width = name == "12 Gauge Shells" || name == "40mm Grenades" ? 14 : 10;
        for (int i = 0; i < 3; ++i) {
            // Rounds start 18 pixels apart, at 8, 26 and 44. The widest, at 14, ends at 58, inside
            // the texture. The disc's centre lies on the top edge of the box, giving it a round
            // nose.
            p.Box(8 + i * 18, 10, 8 + i * 18 + width, 40, tip);
            p.Box(8 + i * 18, 10, 8 + i * 18 + width, 16, kBrass);
            p.Disc(8.0f + static_cast<float>(i * 18) + static_cast<float>(width) / 2.0f, 40.0f,
                   static_cast<float>(width) / 2.0f, tip);
        }
    } else if (category == "Heals") {
        // The white case must be painted before the cross, or it would cover it; other healing
        // items get the bare cross.
        if (name == "Medkit") p.Box(6, 10, 58, 54, Color::white);
        p.Box(24, 14, 40, 50, kRed);
        p.Box(14, 24, 50, 40, kRed);
    } else if (category == "Throwables") {
        p.Disc(30, 28, 19, kOlive);
        p.Box(26, 45, 38, 55, kMetal);
    } else if (category == "Tools") {
        p.Box(8, 26, 40, 38, kMetal);
        p.Box(40, 20, 56, 44, {1.0f, 0.95f, 0.6f, 1.0f});
    } else {
        p.Disc(32, 32, 20, category == "Loot" ? kBrass : kMetal);
        p.Disc(32, 32, 12, {0.25f, 0.22f, 0.2f, 1.0f});
    }
}

}  // namespace

void PaintItemIcons() {
    Vardex::ItemDatabase* database = Vardex::ItemDatabase::Default();
    if (!database) return;
    for (const std::string& name : database->GetAllItemNames()) {
        const Vardex::ItemData* data = database->GetItemData(name);
        // Skipping icons that already have a texture keeps existing pictures and makes a second
        // run harmless. Items sharing one sprite get the picture of the first name.
        if (!data || !data->Icon() || data->Icon()->texture) continue;
        Painter painter;
        Paint(painter, data->Category(), name);
        engine::Sprite& icon = *data->Icon();
        icon.texture = painter.Done();
        // The sprite shows the whole texture, so both sizes must follow kSize.
        icon.rect = {0.0f, 0.0f, static_cast<float>(kSize), static_cast<float>(kSize)};
        icon.textureSize = {static_cast<float>(kSize), static_cast<float>(kSize)};
    }
}

}  // namespace Sandbox
