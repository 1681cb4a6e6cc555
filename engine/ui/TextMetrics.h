#pragma once
// How wide characters are and how tall lines are, for laying out text labels. The renderer installs the
// metrics of the font it draws with, so that wrapping and alignment match the pixels; until then (and
// headless) a fixed approximation is used: 0.6 em per character (0.3 em for a space) and lines of
// 1.2 em, which keeps layout deterministic in tests.

namespace engine {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Horizontal advance of one code point at a font size in pixels.
    virtual float Advance(char32_t codePoint, float fontSize) const;
    // Distance between baselines at a font size in pixels.
    virtual float LineHeight(float fontSize) const;

    // The metrics in use (never null).
    static const TextMetrics& Current();
    // Installs metrics (the object must outlive its use); null goes back to the approximation.
    static void Install(const TextMetrics* metrics);
};

}  // namespace engine
