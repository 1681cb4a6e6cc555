#pragma once
// One visible cartridge of a weapon's model (a revolver's chambers, a belt, the top of a magazine): its
// bullet part can be hidden, the whole cartridge hidden, or its mesh swapped for a spent one. Placed on
// the rig's bullet bones by the EquipmentCorrector.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Vardex {

class CartridgeObject : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> m_Bullet;
    // A spent cartridge shown instead of this one's own renderer.
    engine::Ref<engine::GameObject> m_NewCartridgeMesh;

    void ChangeBulletState(bool activate);
    void ChangeCartridgeState(bool activate);
    // true: the own renderer shows; false: the spent one does.
    void ChangeCartridgeMesh(bool changeToOriginal);

    void Start() override;

private:
    engine::Ref<engine::Renderer> m_Renderer;
};

}  // namespace Vardex
