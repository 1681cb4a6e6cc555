/*
 * Start switches off each listed object, skipping references that yield null.
 */
#include "demo/DisableAtStart.h"

void DisableAtStart::Start() {
    for (const engine::Ref<engine::GameObject>& object : m_Objects)
        if (engine::GameObject* go = object.Get()) go->SetActive(false);
}
