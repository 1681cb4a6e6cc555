/*
 * Holds one shared metrics pointer that starts at the built-in approximation and returns to it
 * when null is installed, so Current can dereference it without a check.
 */
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {
const TextMetrics kApproximate;
const TextMetrics* g_current = &kApproximate;
}  // namespace

float TextMetrics::Advance(char32_t codePoint, float fontSize) const {
    if (codePoint == U' ') return 0.3f * fontSize;
    return 0.6f * fontSize;
}

float TextMetrics::LineHeight(float fontSize) const {
    return 1.2f * fontSize;
}

const TextMetrics& TextMetrics::Current() {
    return *g_current;
}

void TextMetrics::Install(const TextMetrics* metrics) {
    g_current = metrics ? metrics : &kApproximate;
}

}  // namespace engine
