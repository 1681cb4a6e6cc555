#pragma once
// The item interface of the sandbox: the inventory screen (Tab) with a grid for each of the player's
// containers (holster, ammunition pouch, backpack) whose items can be dragged from slot to slot, and the
// item wheel over the holster (Q held: point with the mouse, let go to hold the item pointed at). While the
// inventory is open the view stands still and the cursor is free.

#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "framework/ui/Panel.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Sandbox {

// Opens and closes the inventory panel with its key.
class InventoryScreen : public Vardex::UserInterface::UserInterfaceBehaviour {
public:
    engine::Ref<Vardex::UserInterface::Panel> m_Panel;
    engine::KeyCode m_Key = engine::KeyCode::Tab;

    bool IsOpen() const noexcept { return m_Open; }
    void SetOpen(bool open);
    void Update() override;

private:
    bool m_Open = false;
};

void BuildInventoryScreen(engine::Transform& canvas);
void BuildItemWheel(engine::Transform& canvas);

}  // namespace Sandbox
