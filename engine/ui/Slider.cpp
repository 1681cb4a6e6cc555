/*
 * Keeps a number in a range and shows it by moving the anchors of the fill and the handle. Value
 * changes from code and from the pointer meet in Set, which clamps, stores, redraws and then
 * notifies. Pointer positions become a fraction of the slide area first, using the rectangles of
 * the last layout pass.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

Slider::Slider(const Slider& other)
    : Selectable(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      direction(other.direction),
      onValueChanged(other.onValueChanged),
      minValue_(other.minValue_),
      maxValue_(other.maxValue_),
      wholeNumbers_(other.wholeNumbers_),
      value_(other.value_) {}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v) || v == minValue_) return;
    minValue_ = v;
    // Set runs the listeners if the new limit moves the value, but returns early if it does not.
    // The fraction can change all the same, hence the second redraw: 5 in 0-10 stands at 0.5, and
    // at 0.25 once the maximum is 20.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v) || v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == wholeNumbers_) return;
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // Sorting the limits lets the minimum lie above the maximum.
    const float lo = Mathf::Min(minValue_, maxValue_), hi = Mathf::Max(minValue_, maxValue_);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) c = std::round(c);
    return c;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    const float c = Clamp(v);
    // Compared after clamping, so asking for 5 when the value already sits at a maximum of 1
    // notifies nobody.
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    // Runs last, so a listener that reads the slider finds the new value and anchors in place.
    if (notify) onValueChanged.Invoke(c);
}

float Slider::NormalizedValue() const {
    // An empty range would otherwise divide by zero.
    if (minValue_ == maxValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, t));
}

void Slider::UpdateVisuals() {
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float t = NormalizedValue();
    // At a fraction of 0.25 the fill spans 0 to 0.25 along the axis, or 0.75 to 1 when reversed;
    // across the axis it keeps the full 0 to 1.
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo = Vector2::zero, hi = Vector2::one;
        if (reversed)
            lo[axis] = 1.0f - t;
        else
            hi[axis] = t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo = Vector2::zero, hi = Vector2::one;
        // Equal anchors pin the handle to one point of the axis.
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    const RectTransform* area = nullptr;
    if (const RectTransform* h = handleRect.Get())
        if (const Transform* p = h->GetTransform().Parent()) area = RectTransform::Of(p->GetGameObject());
    if (!area)
        if (const RectTransform* f = fillRect.Get())
            if (const Transform* p = f->GetTransform().Parent()) area = RectTransform::Of(p->GetGameObject());
    if (!area) area = RectTransform::Of(GetGameObject());
    if (!area) return;
    Vector2 local;
    if (!area->ScreenToLocalPoint(e.position, local)) return;
    const Rect r = area->LocalRect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = horizontal ? r.width : r.height;
    if (!(length > 0.0f)) return;
    // The local point is relative to the pivot, so the rectangle's near edge is taken off first.
    // With x = -100 and width 200, a point at -50 gives 0.25, or 0.75 when reversed; in a range of
    // 0-10 that sets 2.5 or 7.5.
    float t = Mathf::Clamp01(((horizontal ? local.x - r.x : local.y - r.y)) / length);
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // The base records the press and tints; then the value jumps to the pressed point without
    // waiting for a drag.
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

}  // namespace engine
