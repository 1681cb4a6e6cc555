#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Graphic::Graphic(const Graphic& other)
    : Behaviour(other),
      color(other.color),
      raycastTarget(other.raycastTarget),
      rendererColor_(other.rendererColor_) {}

Graphic::~Graphic() = default;

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Graphic::OnDisable() {
    // A fade does not survive being switched off; the tint stays where it got to.
    fading_ = false;
}

void Graphic::SetRendererColor(const Color& tint) {
    rendererColor_ = tint;
    fading_ = false;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    Color to = rendererColor_;
    if (useRGB) {
        to.r = target.r;
        to.g = target.g;
        to.b = target.b;
    }
    if (useAlpha) to.a = target.a;
    if (!(duration > 0.0f) || !IsActiveAndEnabled()) {
        SetRendererColor(to);
        return;
    }
    fadeFrom_ = rendererColor_;
    fadeTo_ = to;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = duration;
    fadeRealTime_ = ignoreTimeScale;
    fading_ = true;
    if (!fadeListed_) {
        fadeListed_ = true;
        UiSystem::Get().AddFade(*this);
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(0.0f, 0.0f, 0.0f, alpha), duration, ignoreTimeScale, true, false);
}

bool Graphic::AdvanceFade(float deltaTime, float unscaledDeltaTime) {
    if (!fading_) return false;
    fadeElapsed_ += fadeRealTime_ ? unscaledDeltaTime : deltaTime;
    // Ends on the frame that reaches the duration (within 10 microseconds of accumulated frame times).
    const bool done = fadeElapsed_ + 1e-5f >= fadeDuration_;
    const float t = done ? 1.0f : Mathf::Clamp01(fadeElapsed_ / fadeDuration_);
    rendererColor_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    if (done) {
        rendererColor_ = fadeTo_;
        fading_ = false;
    }
    return fading_;
}

Color Graphic::DrawColor() const {
    Color c = color * rendererColor_;
    if (const RectTransform* rt = GetRectTransform()) c.a *= rt->GroupAlpha();
    return c;
}

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

}  // namespace engine
