/*
 * Stores pixels as tightly packed rows from the bottom up, four bytes each or one for Alpha8, and
 * fills them from image files or from code. Load reads a file and hands its bytes to
 * FromImageBytes, which decodes and flips them. The pixel setters leave the version alone, so a
 * caller finishes a batch of edits with one Apply; Reinitialize calls it itself.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    data_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(),
                 format == TextureFormat::RGBA32 ? 255 : 0);
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    data_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(),
                 format_ == TextureFormat::RGBA32 ? 255 : 0);
    Apply();
}

std::shared_ptr<Texture2D> Texture2D::FromImageBytes(const std::vector<uint8_t>& bytes, std::string name) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = nullptr;
    // stb_image takes the length as an int, so larger buffers are refused before the cast.
    if (!bytes.empty() && bytes.size() <= static_cast<size_t>(INT32_MAX))
        pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        Debug::LogError("Texture2D: not a readable image: " + name);
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->name = std::move(name);
    // Images are stored top row first; textures bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, texture row 0 takes image row 2 and row 2 takes image row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels + static_cast<size_t>(h - 1 - y) * row, row,
                    tex->data_.data() + static_cast<size_t>(y) * row);
    // The decoded buffer belongs to this function and must be freed after the copy.
    stbi_image_free(pixels);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Texture2D: can't open " + path.string());
        return nullptr;
    }
    // An empty file gives an empty vector, which FromImageBytes reports as unreadable. The texture
    // is named after the file without its extension, so grass.png becomes "grass".
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromImageBytes(bytes, path.stem().string());
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear;
    const size_t i = (static_cast<size_t>(y) * width_ + x) * BytesPerPixel();
    // Alpha8 has no colour of its own and reads as white with the stored alpha.
    if (format_ == TextureFormat::Alpha8) return Color(1, 1, 1, data_[i] / 255.0f);
    return Color(Color32(data_[i], data_[i + 1], data_[i + 2], data_[i + 3]));
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (static_cast<size_t>(y) * width_ + x) * BytesPerPixel();
    const Color32 c = color.ToColor32();
    if (format_ == TextureFormat::Alpha8) {
        data_[i] = c.a;
        return;
    }
    data_[i] = c.r;
    data_[i + 1] = c.g;
    data_[i + 2] = c.b;
    data_[i + 3] = c.a;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    // An exact count keeps the loop below inside both arrays.
    if (pixels.size() != static_cast<size_t>(width_) * height_) {
        Debug::LogError("Texture2D.SetPixels32: pixel count differs from width x height; pixels not set");
        return;
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (format_ == TextureFormat::Alpha8) {
            data_[i] = pixels[i].a;
        } else {
            data_[i * 4] = pixels[i].r;
            data_[i * 4 + 1] = pixels[i].g;
            data_[i * 4 + 2] = pixels[i].b;
            data_[i * 4 + 3] = pixels[i].a;
        }
    }
}

}  // namespace engine
