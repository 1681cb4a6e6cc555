/*
 * Logs the name once, when the component starts.
 */
#include "game/flow/SceneNameLabel.h"

#include "engine/core/Debug.h"

void SceneNameLabel::Start() {
    engine::Debug::Log(text);
}
