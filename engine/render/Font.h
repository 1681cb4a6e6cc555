#pragma once
// A TrueType font for the user interface, rasterised with stb_truetype. Glyphs are made on first use at
// the exact pixel size asked for and packed into one alpha atlas texture shared by every size, so text is
// crisp at any size and a steady frame rasterises nothing. Works without a GPU (the atlas is a Texture2D).
// Font::Default() is DejaVu Sans from the system's font folder.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

// Where a glyph sits relative to the pen on the baseline (pixels, y down) and where it is in the atlas.
struct GlyphInfo {
    float advance = 0.0f;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // quad corners; y0 < 0 is above the baseline
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;  // atlas uvs of the (x0, y0) and (x1, y1) corners
    uint32_t glyphIndex = 0;
    bool hasBitmap = false;  // false for blanks such as the space
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null with an error on the console when the file is missing or not a TrueType font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    // DejaVu Sans ($DEADSTOP_FONT overrides the file); null (with one error) when it can't be loaded.
    static const std::shared_ptr<Font>& Default();

    const std::string& Name() const { return name_; }

    // The glyph of a Unicode code point at a size in pixels (the em square). Code points the font lacks
    // give U+FFFD or '?'.
    const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize);
    // Kerning between two glyphs in pixels (usually 0 or negative).
    float Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize) const;
    float Ascent(int pixelSize) const;   // above the baseline, positive
    float Descent(int pixelSize) const;  // below the baseline, positive
    float LineHeight(int pixelSize) const;

    const TexturePtr& Atlas() const { return atlas_; }
    // How many times the atlas filled up and was started afresh.
    int AtlasResets() const { return atlasResets_; }

    static constexpr int kAtlasSize = 1024;

private:
    Font() = default;
    struct Impl;
    bool Place(int w, int h, int& x, int& y);
    void ResetAtlas();

    std::string name_;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<Impl> impl_;
    TexturePtr atlas_;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;  // packing cursor, from the atlas top
    int atlasResets_ = 0;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine
