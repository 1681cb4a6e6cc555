#pragma once
// A 2D image for materials, particles and the user interface: pixels kept in memory (RGBA bytes, or one
// alpha byte per pixel for glyph atlases) and uploaded to the GPU by the renderer whenever Version()
// changes, so textures can be made, read and edited with no GPU at all (headless runs, tests). Load from
// PNG (or any format stb_image reads) or fill from code. Shared through std::shared_ptr; the pointer is
// the texture's identity (surfaces hash it).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
public:
    // A texture of that size filled with opaque white (or zero alpha for Alpha8). Sizes below 1 become 1.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    // Decodes PNG (or JPEG, BMP, TGA) bytes; null with an error on the console when they are not an image.
    static std::shared_ptr<Texture2D> FromImageBytes(const std::vector<uint8_t>& bytes,
                                                     std::string name = {});
    // Reads and decodes a file; null with an error on the console when it is missing or not an image.
    static std::shared_ptr<Texture2D> Load(const std::filesystem::path& path);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }

    // Pixel (0, 0) is the bottom-left corner, as for texture coordinates. Out-of-range reads give clear
    // and out-of-range writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Every pixel, row by row from the bottom; the count must be width x height (otherwise ignored).
    void SetPixels32(const std::vector<Color32>& pixels);
    // Raw bytes, 4 (RGBA32) or 1 (Alpha8) per pixel, rows from the bottom.
    const std::vector<uint8_t>& Data() const { return data_; }
    std::vector<uint8_t>& MutableData() { return data_; }
    // Announces pixel edits to the renderer.
    void Apply() { ++version_; }
    uint64_t Version() const { return version_; }
    // Resizes and clears the pixels.
    void Reinitialize(int width, int height);

private:
    int BytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 1; }
    int width_;
    int height_;
    TextureFormat format_;
    std::vector<uint8_t> data_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
