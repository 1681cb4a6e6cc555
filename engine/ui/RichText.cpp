/*
 * Turns label markup into plain text and a run of styled spans in one left-to-right pass. Parse
 * offers the body between a '<' and the next '>' to ReadTag, which recognises the tag and reads
 * its value, asking NamedColor for colours without a '#'. An accepted tag changes the open styles
 * and leaves no text behind; everything else is copied byte by byte. Span offsets therefore count
 * bytes of the plain text, not of the source.
 */
#include "engine/ui/RichText.h"

#include <array>

#include "engine/math/TextFormat.h"

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Style {
    Color color;
    bool hasColor = false;
    bool bold = false;
    bool italic = false;
    float size = 0.0f;
};

// ReadTag may fill some fields before it returns false, so the contents count only after it
// returns true.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0.0f;
};

// Reads a tag body (between '<' and '>'); false if it is not one of ours.
bool ReadTag(std::string_view body, Tag& tag) {
    tag.closing = !body.empty() && body[0] == '/';
    if (tag.closing) body.remove_prefix(1);
    std::string_view name = body, value;
    bool hasValue = false;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        hasValue = true;
        // Quotes come off only as a matching pair: "red" and 'red' both give red, while a value
        // with one stray quote keeps it and then fails to parse.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    // An end tag takes no value, so </color=red> stays in the text.
    if (tag.closing && hasValue) return false;
    if (EqualsIgnoreCase(name, "b")) {
        tag.kind = TagKind::Bold;
        return !hasValue;
    }
    if (EqualsIgnoreCase(name, "i")) {
        tag.kind = TagKind::Italic;
        return !hasValue;
    }
    if (EqualsIgnoreCase(name, "color")) {
        tag.kind = TagKind::Color;
        if (tag.closing) return true;
        if (!hasValue) return false;
        if (!value.empty() && value[0] == '#') return Color::TryParseHtml(value, tag.color);
        return RichText::NamedColor(value, tag.color);
    }
    if (EqualsIgnoreCase(name, "size")) {
        tag.kind = TagKind::Size;
        if (tag.closing) return true;
        if (!hasValue) return false;
        float size = 0.0f;
        // The negated test also refuses NaN. Zero must be refused because a span size of 0 means
        // the label's own size; exactly 1000 is still accepted.
        if (!ParseFloat(value, size) || !(size > 0.0f) || size > 1000.0f) return false;
        tag.size = size;
        return true;
    }
    return false;
}

}  // namespace

bool RichText::NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        const char* hex;
    };
    // The array length must match the entries: a larger count would leave null names for the loop
    // below to compare.
    static constexpr std::array<Named, 23> kNames{{
        {"aqua", "00FFFF"},    {"black", "000000"},    {"blue", "0000FF"},      {"brown", "A52A2A"},
        {"cyan", "00FFFF"},    {"darkblue", "0000A0"}, {"fuchsia", "FF00FF"},   {"green", "008000"},
        {"grey", "808080"},    {"gray", "808080"},     {"lightblue", "ADD8E6"}, {"lime", "00FF00"},
        {"magenta", "FF00FF"}, {"maroon", "800000"},   {"navy", "000080"},      {"olive", "808000"},
        {"orange", "FFA500"},  {"purple", "800080"},   {"red", "FF0000"},       {"silver", "C0C0C0"},
        {"teal", "008080"},    {"white", "FFFFFF"},    {"yellow", "FFFF00"},
    }};
    for (const Named& n : kNames)
        if (EqualsIgnoreCase(name, n.name)) return Color::TryParseHtml(n.hex, out);
    return false;
}

// `source` must not view into `plain`, which is cleared before the source is read.
void RichText::Parse(std::string_view source, bool rich, std::string& plain,
                     std::vector<RichTextSpan>& spans) {
    plain.clear();
    spans.clear();
    if (!rich) {
        plain.assign(source);
        // This path gives one span even for an empty text, while the rich path gives none.
        RichTextSpan all;
        all.end = plain.size();
        spans.push_back(all);
        return;
    }
    // One stack per tag kind, so "<b><color=red>x</b>y</color>" closes each where it says.
    std::vector<Color> colors;
    // Bold and italic carry no value, so a depth count does the work of a stack: in
    // <b><b>x</b>y</b> the y is still bold.
    int bold = 0, italic = 0;
    std::vector<float> sizes;
    const auto current = [&] {
        Style s;
        s.hasColor = !colors.empty();
        if (s.hasColor) s.color = colors.back();
        s.bold = bold > 0;
        s.italic = italic > 0;
        s.size = sizes.empty() ? 0.0f : sizes.back();
        return s;
    };
    Style style;
    size_t spanBegin = 0;
    // Ends the running span at the current end of the plain text. Neighbouring tags such as <b><i>
    // add no text between them, so no empty span is stored.
    const auto closeSpan = [&] {
        if (plain.size() > spanBegin)
            spans.push_back(
                {spanBegin, plain.size(), style.color, style.hasColor, style.bold, style.italic, style.size});
        spanBegin = plain.size();
    };

    size_t i = 0;
    while (i < source.size()) {
        if (source[i] == '<') {
            const size_t close = source.find('>', i + 1);
            Tag tag{};
            // After a refused tag just the '<' is copied and the scan moves on one byte, so a real
            // tag further in still gets its turn: "<<b>x</b>" gives "<x" with the x bold.
            if (close != std::string_view::npos && ReadTag(source.substr(i + 1, close - i - 1), tag)) {
                bool applied = true;
                switch (tag.kind) {
                    case TagKind::Color:
                        if (!tag.closing)
                            colors.push_back(tag.color);
                        else if (!colors.empty())
                            colors.pop_back();
                        else
                            applied = false;
                        break;
                    case TagKind::Bold:
                        if (!tag.closing)
                            ++bold;
                        else if (bold > 0)
                            --bold;
                        else
                            applied = false;
                        break;
                    case TagKind::Italic:
                        if (!tag.closing)
                            ++italic;
                        else if (italic > 0)
                            --italic;
                        else
                            applied = false;
                        break;
                    case TagKind::Size:
                        if (!tag.closing)
                            sizes.push_back(tag.size);
                        else if (!sizes.empty())
                            sizes.pop_back();
                        else
                            applied = false;
                        break;
                }
                // The span must close before `style` is replaced, since the text so far belongs to
                // the old style. "a<b>b</b>c" gives "abc" with spans 0-1, 1-2 (bold) and 2-3.
                if (applied) {
                    closeSpan();
                    style = current();
                    i = close + 1;
                    continue;
                }
            }
        }
        plain.push_back(source[i]);
        ++i;
    }
    // Stores the text after the last tag; a style never closed runs to the end.
    closeSpan();
}

}  // namespace engine
