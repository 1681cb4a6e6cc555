#pragma once
// The bar of gun buttons: one WeopenSelectButton per gun, indexed by gun index, showing which gun is
// chosen and which are locked.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class WeopenSelectButton;
class WeopenSelectionManager;

class WeopenSelectionUIManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<WeopenSelectButton>> WeopenSelectButtons;
    engine::Ref<::WeopenSelectionManager> WeopenSelectionManager;

    // Every button not chosen, then button `index` activated.
    void SetWeopenAtIndex(int32_t index);
    // Every button not chosen and every gun hidden.
    void DisableAllWeopens();
    // Every button not chosen.
    void DisableAllWeopensUI();
    // Chooses gun `index` through the selector; for a button of the scene.
    void EnableWeopenAtIndex(int32_t index);
};
