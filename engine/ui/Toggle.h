#pragma once
// An on/off switch: a click flips it and runs `onValueChanged` with the new state; its check graphic fades
// in when on and out when off (0.1 s of real time). SetIsOnWithoutNotify changes it silently.

#include "engine/core/ActionList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other);

    void OnEnable() override;

    Ref<Graphic> graphic;
    ActionList<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(bool on, bool notify);
    void PlayEffect(bool instant);
    bool isOn_ = true;
};

}  // namespace engine
