/*
 * Loads a TrueType font and rasterises its glyphs into a shared atlas as they are asked for. Glyph
 * looks in the cache first; on a miss it measures the glyph, has Place find room, copies the
 * bitmap in and stores the result. When there is no room, ResetAtlas empties the atlas and the
 * cache together and the glyph is tried once more. The metrics are kept in font units and scaled
 * to the pixel size on each call.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace engine {

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    float ScaleFor(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    // The bytes must be in the font before stbtt_InitFont, which keeps a pointer into them and
    // reads from it at every later glyph.
    font->bytes_ = std::move(bytes);
    font->impl_ = std::make_unique<Impl>();
    const unsigned char* data = font->bytes_.data();
    // stb_truetype reads tables where the file says they are: it trusts the file, so fonts come from the
    // system or the content folder, and anything shorter than a font header is refused before it looks.
    constexpr size_t kHeaderBytes = 12;
    const int offset = font->bytes_.size() < kHeaderBytes ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
        Debug::LogError("Font: not a TrueType font: " + font->name_);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent,
                          &font->impl_->lineGap);
    font->atlas_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, TextureFormat::Alpha8);
    font->atlas_->name = font->name_ + " atlas";
    font->atlas_->wrapMode = TextureWrapMode::Clamp;
    return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Font: can't open " + path.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path.filename().string());
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        const char* env = std::getenv("DEADSTOP_FONT");
        // Runs once per process, so a failed load stays null and later changes to the variable
        // have no effect. An empty variable counts as unset.
        return Load(env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }();
    return font;
}

float Font::Ascent(int pixelSize) const {
    return impl_->ascent * impl_->ScaleFor(pixelSize);
}
float Font::Descent(int pixelSize) const {
    // Font files give the descent as a negative number below the baseline; the sign is turned to
    // make it positive.
    return -impl_->descent * impl_->ScaleFor(pixelSize);
}
float Font::LineHeight(int pixelSize) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(pixelSize);
}

float Font::Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize) const {
    // Works on glyph indices, so the size at which either glyph was made doesn't matter.
    return stbtt_GetGlyphKernAdvance(&impl_->info, static_cast<int>(left.glyphIndex),
                                     static_cast<int>(right.glyphIndex)) *
           impl_->ScaleFor(pixelSize);
}

// Clearing the cache ends every reference Glyph has returned, and uvs copied earlier no longer
// match the atlas. A caller can compare AtlasResets before and after to notice this and lay its
// text out again.
void Font::ResetAtlas() {
    std::fill(atlas_->MutableData().begin(), atlas_->MutableData().end(), uint8_t{0});
    atlas_->Apply();
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++atlasResets_;
    Debug::LogWarning("Font: the glyph atlas is full; it starts afresh (" + name_ + ")");
}

// Shelf packing with a one-pixel gap so bilinear sampling never bleeds between glyphs.
bool Font::Place(int w, int h, int& x, int& y) {
    // Refused before the cursor moves. The largest side that fits is 1022, which leaves one free
    // pixel at each edge.
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
    // The row is full, so a new shelf opens below the tallest glyph of this one: at shelfX_ 1000 a
    // glyph 30 wide would need 1031 of 1024.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphInfo& Font::Glyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Size in the upper 32 bits and code point in the lower, so the same letter at two sizes has
    // two entries.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    stbtt_fontinfo& info = impl_->info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    // Index 0 is the font's missing glyph. If U+FFFD and '?' are lacking too, that glyph is what
    // gets drawn.
    if (index == 0 && codepoint != 0xFFFD) index = stbtt_FindGlyphIndex(&info, 0xFFFD);
    if (index == 0) index = stbtt_FindGlyphIndex(&info, '?');

    const float scale = impl_->ScaleFor(pixelSize);
    GlyphInfo g;
    g.glyphIndex = static_cast<uint32_t>(index);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advance = advance * scale;

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Blanks such as the space skip the atlas but are still cached with their advance.
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&info, index)) {
        int ax = 0, ay = 0;
        if (!Place(w, h, ax, ay)) {
            ResetAtlas();
            // Cached as well, so asking for it again doesn't reset the atlas again.
            if (!Place(w, h, ax, ay)) return glyphs_[key] = g;  // larger than the atlas: drawn as a blank
        }
        // Rendered top row first into the atlas, whose rows run from the bottom.
        static thread_local std::vector<unsigned char> bitmap;
        bitmap.resize(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
        auto& data = atlas_->MutableData();
        for (int row = 0; row < h; ++row) {
            // The packing cursor counts from the top: ay 1 puts the first row in texture row 1022,
            // whose upper edge is v0 = 1 - 1/1024.
            const int texRow = kAtlasSize - 1 - (ay + row);
            std::copy_n(bitmap.data() + static_cast<size_t>(row) * w, w,
                        data.data() + static_cast<size_t>(texRow) * kAtlasSize + ax);
        }
        atlas_->Apply();
        const float inv = 1.0f / kAtlasSize;
        g.x0 = static_cast<float>(x0);
        g.y0 = static_cast<float>(y0);
        g.x1 = static_cast<float>(x1);
        g.y1 = static_cast<float>(y1);
        g.u0 = ax * inv;
        g.u1 = (ax + w) * inv;
        g.v0 = 1.0f - ay * inv;
        g.v1 = 1.0f - (ay + h) * inv;
        g.hasBitmap = true;
    }
    return glyphs_[key] = g;
}

}  // namespace engine
