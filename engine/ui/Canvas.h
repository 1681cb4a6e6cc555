#pragma once
// The root of a screen overlay: everything below a Canvas is laid out in its rectangle, which covers the
// whole screen, and drawn above the 3D scene. Canvases draw in ascending sort order (equal orders in the
// order they were enabled) and the last one drawn is hit first by the pointer.
//
// The scale factor maps canvas units to screen pixels. With ConstantPixelSize it is `scaleFactor`; with
// ScaleWithScreenSize the canvas's `referenceResolution` is scaled to the screen: Expand fits the whole
// reference area on the screen (the smaller ratio), Shrink fills the screen (the larger ratio),
// MatchWidthOrHeight blends the two ratios logarithmically by `matchWidthOrHeight` (0 width, 1 height).
// A Canvas below another canvas is laid out as an ordinary object of the outer one.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Behaviour {
public:
    // The layer that user-interface objects are put in.
    static constexpr int kUILayer = 5;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The factor for a screen of that size (a bad setting falls back to 1).
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // The factor of the last layout.
    float AppliedScaleFactor() const { return appliedScaleFactor_; }
    bool IsRootCanvas() const;

    // Lays out every canvas now (rectangles, positions, group alpha), as the frame does before routing.
    static void ForceUpdateCanvases();

private:
    friend class UiSystem;
    float appliedScaleFactor_ = 1.0f;
    uint64_t enableSequence_ = 0;
};

}  // namespace engine
