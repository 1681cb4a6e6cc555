/*
 * Spells out a chain of path links as one string, from root to leaf, for error messages.
 */
#include "engine/io/JsonPath.h"

namespace engine {

std::string JsonPath::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

std::string JsonPath::Error(std::string_view what) const {
    std::string out = ToString();
    if (!out.empty()) out += ": ";
    out += what;
    return out;
}

void JsonPath::AppendTo(std::string& out) const {
    // Parents append first, since the links only point upwards; every parent must still be alive
    // here.
    if (parent_ != nullptr) parent_->AppendTo(out);
    switch (kind_) {
        case Kind::Root:
            out += text_;
            break;
        case Kind::Key:
            // Nothing precedes the first key under an unnamed root, so it gives "level", not
            // ".level".
            if (!out.empty()) out += '.';
            out += text_;
            break;
        case Kind::Index:
            out += '[';
            out += std::to_string(index_);
            out += ']';
            break;
    }
}

}  // namespace engine
