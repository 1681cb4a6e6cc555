#pragma once
// A picture for images: a texture and the part of it to show, in pixels, with the borders a sliced image
// keeps unstretched. Sprites are shared by std::shared_ptr; the texture belongs to the renderer and may be
// null headless (the image then draws its colour only).

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture2D;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect{0.0f, 0.0f, 100.0f, 100.0f};   // the picture inside the texture, in pixels
    Vector2 textureSize{100.0f, 100.0f};     // the whole texture, in pixels, for texture coordinates
    Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};  // left, bottom, right, top, in pixels
    float pixelsPerUnit = 100.0f;

    // A sprite of the whole of a texture of that pixel size.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture, float width,
                                          float height) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->texture = std::move(texture);
        s->rect = {0.0f, 0.0f, width, height};
        s->textureSize = {width, height};
        return s;
    }
};

}  // namespace engine
