#pragma once
// The root of the framework's interface: attached to the scene's player after every scene load, it has
// every UserInterfaceBehaviour below it connect to that player. It also sends PointerDown and owns the
// item wheel activity (opened while the wheel key is held, with the view locked).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Canvas.h"
#include "framework/core/Activity.h"
#include "framework/core/Message.h"
#include "framework/core/Value.h"
#include "framework/player/IPlayerAttachable.h"

namespace Vardex::UserInterface {

class UserInterfaceBehaviour;

class UIManager : public engine::Behaviour, public IPlayerAttachable {
public:
    Value<bool> Dragging{false};
    Value<bool> DraggingItem{false};
    Message<> PointerDown;
    Activity OnConsoleOpened;
    Activity ItemWheel;

    // SETUP
    engine::Ref<engine::Canvas> m_Canvas;
    std::string m_Font;
    engine::KeyCode m_ItemWheelKey = engine::KeyCode::Q;

    Vardex::Player* Player() const { return m_Player.Get(); }
    engine::Canvas* Canvas() const { return m_Canvas.Get(); }
    const std::string& Font() const { return m_Font; }

    void AttachToPlayer(Vardex::Player& player) override;
    void Update() override;

private:
    engine::Ref<Vardex::Player> m_Player;
    std::vector<engine::Ref<UserInterfaceBehaviour>> m_UIBehaviours;
    bool m_Collected = false;
};

}  // namespace Vardex::UserInterface
