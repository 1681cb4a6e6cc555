#pragma once
// A text label: a UTF-8 string drawn in its rectangle at a font size (canvas units), a colour and an
// alignment, wrapped at spaces (or anywhere inside a word too long for a line) unless horizontal overflow
// is allowed, line feeds kept. Rich-text markup (see RichText.h) is read when supportRichText is set.
//
// The layout (lines and runs of one style) is computed when something it depends on changes and kept, so
// a label that does not change costs nothing per frame. Lines that overflow the rectangle's height are
// still laid out and drawn unless verticalOverflow is Truncate.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/render/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

// One run of one style on one line: plain-text bytes [begin, end), `x` from the line's start.
struct TextSegment {
    size_t begin = 0;
    size_t end = 0;
    float x = 0.0f;
    float width = 0.0f;
    int span = 0;
};

struct TextLine {
    int firstSegment = 0;
    int segmentCount = 0;
    float width = 0.0f;
};

struct TextLayout {
    std::string plain;
    std::vector<RichTextSpan> spans;
    std::vector<TextSegment> segments;
    std::vector<TextLine> lines;
    float lineHeight = 0.0f;
    float maxLineWidth = 0.0f;
};

class Text : public Graphic {
public:
    Text() = default;
    Text(const Text& other);

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);

    std::string font = "DejaVuSans";
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool supportRichText = true;
    float lineSpacing = 1.0f;

    // The layout for the rectangle's current width.
    const TextLayout& Layout() const;
    // The plain text (markup removed), as drawn.
    const std::string& PlainText() const { return Layout().plain; }
    // Width of the longest line without wrapping; height of the lines wrapped at the current width.
    Vector2 PreferredSize() const override;
    void Draw(UiDrawList& list) const override;

private:
    void Relayout(float width, bool wrap) const;

    std::string text_;
    mutable TextLayout layout_;
    mutable std::vector<float> advances_;  // per byte of plain text (0 on continuation bytes)
    // What the cached layout was made from.
    mutable uint64_t layoutTextVersion_ = 0;
    mutable float layoutWidth_ = -1.0f;
    mutable float layoutFontSize_ = -1.0f;
    mutable float layoutLineSpacing_ = -1.0f;
    mutable bool layoutWrap_ = false;
    mutable bool layoutRich_ = false;
    mutable const void* layoutMetrics_ = nullptr;
    uint64_t textVersion_ = 1;
};

}  // namespace engine
