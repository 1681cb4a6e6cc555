#pragma once
// The base of every component on a held item's object that needs the equipment handler: the handler
// calls Initialize on each of them right after it made the item. The player is found as for any
// PlayerComponent.
//
// The handler (framework/equipment) is held through its behaviour base, so this module does not depend on
// it; EHandler() reads it back as the handler where that class is known.

#include "framework/core/PlayerComponent.h"

namespace Vardex {

class EquipmentHandler;  // framework/equipment

class FPEquipmentComponent : public PlayerComponent {
public:
    // Overrides call the base first.
    virtual void Initialize(engine::Behaviour& equipmentHandler) { m_EHandler = &equipmentHandler; }

    // Include framework/equipment/EquipmentHandler.h to call it.
    template <class T = Vardex::EquipmentHandler>
    T* EHandler() const {
        return static_cast<T*>(m_EHandler.Get());
    }

protected:
    engine::Ref<engine::Behaviour> m_EHandler;
};

}  // namespace Vardex
