/*
 * Copies the source label's text to the target, only when they differ.
 */
#include "game/loop/LabelMirror.h"

#include "engine/ui/Text.h"

void LabelMirror::LateUpdate() {
    const engine::Text* from = source.Get();
    engine::Text* to = target.Get();
    if (from && to && to->GetText() != from->GetText()) to->SetText(from->GetText());
}
