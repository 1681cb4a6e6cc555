#pragma once
// Rich-text markup of labels: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name>, <b>, <i> and <size=N>,
// each closed by its end tag (</color>, </b>, </i>, </size>), nested freely. Tag names, colour names and hex
// digits are read in any ASCII case, so "Picked up <color=#FFAA00>AMMO</color>" still reads after the
// whole message was upper-cased to "<COLOR=#FFAA00>AMMO</COLOR>". Anything that is not a well-formed
// tag (an unknown name, a bad value, an end tag with nothing open, a '<' with no '>') stays in the text as
// it stands.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A stretch of the plain text with one style. `hasColor` false means the label's own colour.
struct RichTextSpan {
    size_t begin = 0;
    size_t end = 0;  // byte offsets into the plain text
    Color color;
    bool hasColor = false;
    bool bold = false;
    bool italic = false;
    float size = 0.0f;  // 0: the label's font size
};

class RichText {
public:
    // Splits `source` into plain text (tags removed) and spans covering all of it in order. With `rich`
    // false the text is taken as it stands, in one span.
    static void Parse(std::string_view source, bool rich, std::string& plain,
                      std::vector<RichTextSpan>& spans);

    // The colour of a name that <color=...> takes ("red", "Orange", ...); false if unknown.
    static bool NamedColor(std::string_view name, Color& out);
};

}  // namespace engine
