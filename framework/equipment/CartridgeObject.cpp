/*
 * Switches the parts of one cartridge on and off. Each part is optional, and a missing one is
 * skipped.
 */
#include "framework/equipment/CartridgeObject.h"

namespace Vardex {

void CartridgeObject::Start() {
    if (engine::GameObject* spent = m_NewCartridgeMesh.Get()) {
        // Fetched only when there is a spent mesh to swap in; otherwise the own renderer is never
        // switched off.
        m_Renderer = GetComponent<engine::Renderer>();
        spent->SetActive(false);
    }
}

void CartridgeObject::ChangeBulletState(bool activate) {
    if (engine::GameObject* bullet = m_Bullet.Get()) bullet->SetActive(activate);
}

void CartridgeObject::ChangeCartridgeState(bool activate) {
    GetGameObject().SetActive(activate);
}

void CartridgeObject::ChangeCartridgeMesh(bool changeToOriginal) {
    if (engine::GameObject* spent = m_NewCartridgeMesh.Get()) spent->SetActive(!changeToOriginal);
    if (engine::Renderer* own = m_Renderer.Get()) own->SetEnabled(changeToOriginal);
}

}  // namespace Vardex
