#pragma once
// Anything the interface draws and the pointer can hit: images and text labels derive from it. Its colour
// is multiplied by a separate renderer tint (what buttons and slots cross-fade on hover and press) and by
// the alpha of the canvas groups above it. The tint fades over a duration in real or game time; the
// interface's system advances every running fade once per frame, in the frame's tween phase.
//
// The pointer hits a graphic that is active, enabled, marked `raycastTarget`, not under a canvas group that
// stops raycasts, and whose rectangle holds the point. Transparency does not stop hits (an invisible touch
// area is an image of alpha 0).

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;
class UiDrawList;

class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic& other);
    ~Graphic() override;

    void Awake() override;
    void OnDisable() override;

    Color color = Color::white;
    bool raycastTarget = true;

    // The renderer tint: multiplies `color`. Setting it stops a running cross-fade.
    const Color& RendererColor() const { return rendererColor_; }
    void SetRendererColor(const Color& tint);
    // Fades the tint to `target` over `duration` seconds (real time with ignoreTimeScale, else game time).
    // Without useAlpha the tint's alpha stays. A duration of 0 or less sets it at once.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    // Fades only the tint's alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsFading() const { return fading_; }

    // color × tint, with the alpha of the canvas groups above (from the last layout).
    Color DrawColor() const;
    RectTransform* GetRectTransform() const;

    // The size the graphic would like in a layout group (a picture's own size, the text's extent).
    virtual Vector2 PreferredSize() const { return Vector2::zero; }
    // Whether a screen point hits the graphic, given that it lies in its rectangle.
    virtual bool HitTest(const Vector2& screenPoint) const { return true; }
    // Adds the graphic's draw commands.
    virtual void Draw(UiDrawList& list) const {}

    // Called by the interface's system: advances a running fade. False once it has ended.
    bool AdvanceFade(float deltaTime, float unscaledDeltaTime);

private:
    friend class UiSystem;
    Color rendererColor_ = Color::white;
    Color fadeFrom_, fadeTo_;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool fadeRealTime_ = true;
    bool fading_ = false;
    bool fadeListed_ = false;  // in the system's list of fades (until the system drops it)
};

}  // namespace engine
